/*
 * Registers the queries and commands through which automation reads and steers the advert SDK.
 * Handlers that need the runtime look it up on each call and never start it, so before the SDK
 * exists queries answer with empty or null values and the video commands fail with a message.
 * State is read through the core's copying accessors, while closing goes through the overlay's own
 * button. Settings are changed globally, with or without a running SDK.
 */
#include "platform/ads_sdk/ads_sdk_automation.h"

#include <optional>
#include <ostream>

#include "platform/ads_sdk/ads_sdk_core.h"
#include "platform/ads_sdk/ads_sdk_runtime.h"
#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/ads_sdk/house_video.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"

namespace dm {
namespace {

// Absent values become JSON null rather than missing keys, so a script can tell an unset child tag
// from false, and a pending request (answeredAt of -1) from one answered at time 0.
nlohmann::json RequestJson(const AdRequestRecord& record) {
  nlohmann::json extras = nlohmann::json::object();
  // The builder keeps keys unique, so no extra overwrites another here.
  for (const auto& [key, value] : record.Request.Extras()) extras[key] = value;
  const auto& birthday = record.Request.Birthday();
  const auto& child = record.Request.ChildDirectedTag();
  return {{"index", record.Index},
          {"adUnitId", record.AdUnitId},
          {"extras", extras},
          {"birthday", birthday ? nlohmann::json(birthday->ToString()) : nlohmann::json()},
          {"tagForChildDirectedTreatment", child ? nlohmann::json(*child) : nlohmann::json()},
          {"requestedAt", record.RequestedAt},
          {"answeredAt", record.AnsweredAt < 0 ? nlohmann::json() : nlohmann::json(record.AnsweredAt)},
          {"state", AdRequestStatusName(record.State)}};
}

// Null when any step fails: no SDK, no live object behind the overlay handle, or no player on it.
// The pointer is for use at once; look it up again after frames have run.
HouseVideoPlayer* ShownVideo(Engine& engine) {
  AdsSdkRuntime* runtime = AdsSdkRuntime::Current();
  if (!runtime) return nullptr;
  SceneObject* overlay = engine.Resolve(runtime->Core().Overlay());
  return overlay ? overlay->GetComponent<HouseVideoPlayer>() : nullptr;
}

}  // namespace

void RegisterAdsSdkAutomation(AutomationDriver& driver) {
  // The handlers below keep references to the driver and the engine, so both must outlive them.
  Engine& engine = driver.GetEngine();
  driver.RegisterQuery("ad-requests", [](const AutomationDriver::Arguments&) {
    nlohmann::json list = nlohmann::json::array();
    if (AdsSdkRuntime* runtime = AdsSdkRuntime::Current())
      for (const AdRequestRecord& record : runtime->Core().Requests()) list.push_back(RequestJson(record));
    return nlohmann::json{{"count", list.size()}, {"requests", list}};
  });
  driver.RegisterQuery("ad-video", [&engine](const AutomationDriver::Arguments&) {
    AdsSdkRuntime* runtime = AdsSdkRuntime::Current();
    HouseVideoPlayer* shown = ShownVideo(engine);
    // The time left comes from the player in the scene, the flags from the core.
    return nlohmann::json{{"started", runtime != nullptr},
                          {"loaded", runtime && runtime->Core().IsLoaded()},
                          {"showing", runtime && runtime->Core().IsShowing()},
                          {"remaining", shown ? nlohmann::json(shown->Remaining()) : nlohmann::json()}};
  });
  driver.RegisterQuery("ad-events", [](const AutomationDriver::Arguments&) {
    nlohmann::json list = nlohmann::json::array();
    if (AdsSdkRuntime* runtime = AdsSdkRuntime::Current())
      for (const RaisedAdEvent& event : runtime->Core().TakeRaisedEvents())
        list.push_back({{"event", event.Name},
                        {"realTime", event.RealTime},
                        {"thread", event.OnSdkThread ? "sdk" : "other"}});
    return nlohmann::json{{"events", list}};
  });

  driver.RegisterCommand(
      "ad-watch", "ad-watch [TIMEOUT]   run frames until the video on screen has played to its end",
      [&driver, &engine](const AutomationDriver::Arguments& args, std::ostream& out) {
        HouseVideoPlayer* shown = ShownVideo(engine);
        if (!shown) return CommandResult::Failure("no advert video is on screen");
        // By default the wait is the time left plus 5 s of slack: a video with 12 s to go gets 17
        // s.
        double timeout = shown->Remaining() + 5.0;
        if (args.size() == 1) {
          const std::optional<double> given = ParseFiniteNumber(args[0]);
          if (!given || *given < 0) return CommandResult::Failure("usage: ad-watch [TIMEOUT] (seconds >= 0)");
          timeout = *given;
        }
        // Waits on the core's showing flag, so an early close or the SDK going away also ends the
        // wait. An empty result means the timeout ran out first.
        const std::optional<double> watched = driver.RunUntil(
            [] { return !(AdsSdkRuntime::Current() && AdsSdkRuntime::Current()->Core().IsShowing()); }, timeout);
        if (!watched)
          return CommandResult::Failure("the video was still on screen after " + std::to_string(timeout) + " s");
        out << nlohmann::json{{"watched", *watched}}.dump() << std::endl;
        return CommandResult::Success();
      });
  driver.RegisterCommand("ad-close", "ad-close   close the video on screen with its close button",
                         [&engine](const AutomationDriver::Arguments&, std::ostream&) {
                           HouseVideoPlayer* shown = ShownVideo(engine);
                           if (!shown) return CommandResult::Failure("no advert video is on screen");
                           // The button is found by its object name, so renaming it in the house
                           // video breaks this command.
                           SceneObject* close = shown->Object().FindChild("Close");
                           Button* button = close ? close->GetComponent<Button>() : nullptr;
                           if (!button || !button->Click())
                             return CommandResult::Failure("the video's close button did not take the click");
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("ad-set", "ad-set NAME VALUE   fill-rate|load-latency|video-seconds|lockstep|click-url",
                         [](const AutomationDriver::Arguments& args, std::ostream&) {
                           // Edits a copy and stores it only once Set accepts the value, so a
                           // refused one changes nothing. Requests already pending keep the fill
                           // decision and due time that LoadAd fixed.
                           AdsSdkSettings settings = GetAdsSdkSettings();
                           std::string error;
                           if (!settings.Set(args[0], args[1], &error)) return CommandResult::Failure(error);
                           SetAdsSdkSettings(std::move(settings));
                           return CommandResult::Success();
                         });
}

}  // namespace dm
