#pragma once
// Inside the local SDK: the request log, the one loaded video, the house video on screen and
// the SDK thread that answers requests and raises events. One core serves one engine; the
// runtime component owns it (ads_sdk_runtime.h).
//
// Locking: mutex_ guards the state below. Events are raised with no lock of ours held, so a
// handler on the SDK thread may call back into the SDK.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk/ad_request.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/rewarded_video_ad.h"
#include "platform/ads_sdk/sdk_thread.h"
#include "platform/engine/handle.h"

namespace dm {

class Engine;

struct AdRequestRecord {
  enum class Status { Pending, Loaded, NoFill, Shown, Replaced };
  int Index = 0;
  std::string AdUnitId;
  AdRequest Request;
  double RequestedAt = 0.0;  // engine real time
  double AnsweredAt = -1.0;  // when it was answered; -1 while pending
  Status State = Status::Pending;
};
const char* AdRequestStatusName(AdRequestRecord::Status status);

// One event as the SDK raised it.
struct RaisedAdEvent {
  std::string Name;  // "initialized", "loaded", "failed-to-load", "opening", "started", "rewarded", "closed", "left-application"
  double RealTime = 0.0;
  bool OnSdkThread = false;
};

class AdsSdkCore {
 public:
  explicit AdsSdkCore(Engine& engine);
  ~AdsSdkCore();
  AdsSdkCore(const AdsSdkCore&) = delete;
  AdsSdkCore& operator=(const AdsSdkCore&) = delete;

  const std::shared_ptr<RewardBasedVideoAd>& Video() const { return video_; }

  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  void LoadAd(AdRequest request, std::string adUnitId);
  bool IsLoaded() const;
  void Show();
  // Once a frame, on the logic thread.
  void AdvanceTo(double realTime);

  // The house video's reports, on the logic thread.
  void VideoWatchedToEnd();
  void VideoClosedEarly();
  void VideoLeftApplication();

  bool IsShowing() const;
  ObjectHandle Overlay() const;
  std::vector<AdRequestRecord> Requests() const;
  // The events raised since the last call.
  std::vector<RaisedAdEvent> TakeRaisedEvents();

 private:
  double Now() const;
  bool DecideFill(double fillRate);
  void Answer(int index, bool filled, double due);
  void VideoGone();
  template <class Args>
  void Raise(AdEvent<Args> RewardBasedVideoAd::*event, const char* name, const Args& args);

  Engine& engine_;
  std::shared_ptr<RewardBasedVideoAd> video_;
  mutable std::mutex mutex_;
  std::vector<AdRequestRecord> requests_;
  std::optional<int> loaded_;
  bool showing_ = false;
  ObjectHandle overlay_;
  long long fillCounter_ = 0;
  std::vector<RaisedAdEvent> raised_;
  SdkThread thread_;  // last: it starts after everything it may touch exists
};

}  // namespace dm
