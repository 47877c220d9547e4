/*
 * Runs the rewarded-video cycle. LoadAd logs a request and posts its answer to the SDK thread, the
 * answer marks the one loaded video, Show turns that into a scene overlay, and the overlay's
 * reports come back as events. The logic and SDK threads share this state under mutex_, which is
 * released before an event is raised. A load must have been answered with a fill before Show does
 * anything, and AdvanceTo must be called each frame to move the SDK thread on.
 */
#include "platform/ads_sdk/ads_sdk_core.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/ads_sdk/house_video.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {

const char* AdRequestStatusName(AdRequestRecord::Status status) {
  switch (status) {
    case AdRequestRecord::Status::Pending: return "pending";
    case AdRequestRecord::Status::Loaded: return "loaded";
    case AdRequestRecord::Status::NoFill: return "no-fill";
    case AdRequestRecord::Status::Shown: return "shown";
    case AdRequestRecord::Status::Replaced: return "replaced";
  }
  return "?";
}

AdsSdkCore::AdsSdkCore(Engine& engine)
    : engine_(engine), video_(std::make_shared<RewardBasedVideoAd>(RewardBasedVideoAd::Token{})) {
  std::lock_guard lock(video_->mutex_);
  video_->core_ = this;
}

AdsSdkCore::~AdsSdkCore() {
  // The thread goes first, so nothing raises or posts while the object is detached.
  thread_.Stop();
  // The video is shared, so game code may hold it after this core, which it points to, is gone.
  video_->Detach();
}

// The engine's clock is read only on the logic thread; elsewhere, as when an SDK-thread handler
// loads again, the SDK thread's horizon stands in.
double AdsSdkCore::Now() const {
  if (engine_.IsLogicThread()) return engine_.Time().RealTime;
  return thread_.Horizon();
}

template <class Args>
void AdsSdkCore::Raise(AdEvent<Args> RewardBasedVideoAd::*event, const char* name, const Args& args) {
  {
    // Scoped so the lock is gone before delivery: mutex_ is not recursive, and a handler calling
    // IsLoaded would otherwise deadlock.
    std::lock_guard lock(mutex_);
    raised_.push_back({name, thread_.Horizon(), thread_.IsSdkThread()});
  }
  Engine* engine = &engine_;
  ((*video_).*event).Raise(video_, args, [engine](std::function<void()> work) {
    engine->PostToLogicThread(std::move(work));
  });
}

void AdsSdkCore::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  Engine* engine = &engine_;
  thread_.Post(Now(), [this, engine, onComplete = std::move(onComplete)] {
    {
      std::lock_guard lock(mutex_);
      raised_.push_back({"initialized", thread_.Horizon(), thread_.IsSdkThread()});
    }
    if (!onComplete) return;
    // Captures the callback but not the core, so it can still run after the core is destroyed.
    engine->PostToLogicThread([onComplete] { onComplete(InitializationStatus{true, "local house-video SDK"}); });
  });
}

bool AdsSdkCore::DecideFill(double fillRate) {
  // Spread evenly rather than drawn at random, so a run is repeatable: a rate of 0.5 fills
  // every second request.
  const double rate = std::clamp(fillRate, 0.0, 1.0);
  // LoadAd calls this with mutex_ held, which guards the counter.
  const long long n = fillCounter_++;
  // Fills when the running total passes a whole number. At 0.5, n = 0 goes from 0 to 0.5 and is
  // not filled; n = 1 goes from 0.5 to 1.0 and is. The 1e-9 absorbs rounding, as in 100 * 0.29
  // coming out just below 29.
  return std::floor(double(n + 1) * rate + 1e-9) > std::floor(double(n) * rate + 1e-9);
}

void AdsSdkCore::LoadAd(AdRequest request, std::string adUnitId) {
  const AdsSdkSettings settings = GetAdsSdkSettings();
  const double now = Now();
  const double due = now + settings.LoadLatencySeconds;
  int index = 0;
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    index = int(requests_.size());
    filled = DecideFill(settings.FillRate);
    AdRequestRecord record;
    record.Index = index;
    record.AdUnitId = std::move(adUnitId);
    record.Request = std::move(request);
    record.RequestedAt = now;
    requests_.push_back(std::move(record));
  }
  // Passes the index, not a reference: later loads may reallocate requests_, but records are never
  // removed, so positions hold.
  thread_.Post(due, [this, index, filled, due] { Answer(index, filled, due); });
}

void AdsSdkCore::Answer(int index, bool filled, double due) {
  {
    std::lock_guard lock(mutex_);
    AdRequestRecord& record = requests_[std::size_t(index)];
    // Records the due time: a load at 10.0 with 1.5 s latency reads 11.5.
    record.AnsweredAt = due;
    if (filled) {
      // The object holds one video: a newer one takes the place of the one waiting.
      if (loaded_) requests_[std::size_t(*loaded_)].State = AdRequestRecord::Status::Replaced;
      loaded_ = index;
      record.State = AdRequestRecord::Status::Loaded;
    } else {
      record.State = AdRequestRecord::Status::NoFill;
    }
  }
  if (filled)
    Raise(&RewardBasedVideoAd::OnAdLoaded, "loaded", EventArgs{});
  else
    Raise(&RewardBasedVideoAd::OnAdFailedToLoad, "failed-to-load", AdFailedToLoadEventArgs{"No fill"});
}

bool AdsSdkCore::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_.has_value();
}

// Off the logic thread the call is posted through the shared video object rather than this core,
// which may be gone when the work runs.
void AdsSdkCore::Show() {
  if (!engine_.IsLogicThread()) {
    // The video is made of scene widgets, which only the logic thread may touch.
    engine_.PostToLogicThread([video = video_] { video->Show(); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (showing_) {
      Log::Warning("ads", "show: a video is already on screen; this call does nothing");
      return;
    }
    if (!loaded_) {
      Log::Warning("ads", "show: no video is loaded; ask IsLoaded first");
      return;
    }
    // The video is claimed under the lock before the overlay is built, so a second Show is refused
    // meanwhile. With loaded_ empty, the next video can load while this one plays.
    requests_[std::size_t(*loaded_)].State = AdRequestRecord::Status::Shown;
    loaded_.reset();
    showing_ = true;
  }
  const ObjectHandle overlay = BuildHouseVideo(engine_, GetAdsSdkSettings());
  {
    std::lock_guard lock(mutex_);
    overlay_ = overlay;
  }
  // One job raises both events, which fixes their order.
  thread_.Post(Now(), [this] {
    Raise(&RewardBasedVideoAd::OnAdOpening, "opening", EventArgs{});
    Raise(&RewardBasedVideoAd::OnAdStarted, "started", EventArgs{});
  });
}

void AdsSdkCore::VideoGone() {
  std::lock_guard lock(mutex_);
  showing_ = false;
  overlay_ = {};
}

// The showing state is cleared before the events are posted, so a handler of the close event can
// show the next video. The reward is raised before the close, so a game can tell at closing
// whether it was earned.
void AdsSdkCore::VideoWatchedToEnd() {
  VideoGone();
  thread_.Post(Now(), [this] {
    Raise(&RewardBasedVideoAd::OnAdRewarded, "rewarded", Reward{"reward", 1.0});
    Raise(&RewardBasedVideoAd::OnAdClosed, "closed", EventArgs{});
  });
}

void AdsSdkCore::VideoClosedEarly() {
  VideoGone();
  thread_.Post(Now(), [this] { Raise(&RewardBasedVideoAd::OnAdClosed, "closed", EventArgs{}); });
}

// The showing state is left alone, since the overlay has not reported its end.
void AdsSdkCore::VideoLeftApplication() {
  thread_.Post(Now(), [this] {
    Raise(&RewardBasedVideoAd::OnAdLeavingApplication, "left-application", EventArgs{});
  });
}

// Lockstep is read at each call, so a change applies from the next frame.
void AdsSdkCore::AdvanceTo(double realTime) { thread_.AdvanceTo(realTime, AdsSdkLockstep()); }

bool AdsSdkCore::IsShowing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

ObjectHandle AdsSdkCore::Overlay() const {
  std::lock_guard lock(mutex_);
  return overlay_;
}

std::vector<AdRequestRecord> AdsSdkCore::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RaisedAdEvent> AdsSdkCore::TakeRaisedEvents() {
  std::lock_guard lock(mutex_);
  // Swapping under the lock loses no event raised between reading and clearing.
  return std::exchange(raised_, {});
}

}  // namespace dm
