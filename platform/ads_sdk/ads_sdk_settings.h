#pragma once
// How the local SDK serves: what share of load requests get a video, how long a load takes,
// how long the house video runs. Reading them per request means a change (from the automation
// driver, say) applies to the next request, so "no video" is one command away.
//
// The process starts with the defaults below overridden by the environment:
//   DM_ADS_FILL_RATE      0..1   share of requests that get a video (0: never, 1: always)
//   DM_ADS_LOAD_LATENCY   s      real seconds from a load request to its answer
//   DM_ADS_VIDEO_SECONDS  s      length of the house video
//   DM_ADS_LOCKSTEP       0|1    whether each frame waits for the SDK thread (see SdkThread)
// Hosts may then apply their own flags with Set ("fill-rate", "load-latency",
// "video-seconds", "lockstep", "click-url") and SetAdsSdkSettings.
#include <string>
#include <string_view>

namespace dm {

struct AdsSdkSettings {
  double FillRate = 1.0;
  double LoadLatencySeconds = 0.5;
  double VideoSeconds = 15.0;
  bool Lockstep = true;
  // Where the house video's "learn more" leads; empty: the button is hidden.
  std::string ClickThroughUrl = "https://dunmarrow.example/";
  std::string HouseTitle = "DUNMARROW";
  std::string HouseLine = "Haul cargo across the wild country";

  // One setting by name; false (with the reason) for an unknown name or a bad value, and the
  // setting is left as it was.
  bool Set(std::string_view name, std::string_view value, std::string* error);
  // `base` with every DM_ADS_* variable that is set applied; a bad value is logged and skipped.
  static AdsSdkSettings FromEnvironment(AdsSdkSettings base);
  static AdsSdkSettings FromEnvironment();
};

// The settings in force (thread-safe).
AdsSdkSettings GetAdsSdkSettings();
void SetAdsSdkSettings(AdsSdkSettings settings);
// The lockstep flag alone, without copying the rest (read every frame).
bool AdsSdkLockstep();

}  // namespace dm
