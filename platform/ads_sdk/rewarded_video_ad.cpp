/*
 * Passes the game's load, query and show calls on to the SDK core while one is attached. mutex_
 * guards core_; once Detach has cleared it, loads and shows log a warning and IsLoaded gives
 * false.
 */
#include "platform/ads_sdk/rewarded_video_ad.h"

#include "platform/ads_sdk/ads_sdk_core.h"
#include "platform/ads_sdk/ads_sdk_runtime.h"
#include "platform/engine/log.h"

namespace dm {

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::Instance() { return AdsSdkRuntime::Ensure().Core().Video(); }

void RewardBasedVideoAd::LoadAd(AdRequest request, std::string adUnitId) {
  std::lock_guard lock(mutex_);
  if (!core_) {
    Log::Warning("ads", "load: the SDK that made this video object has shut down");
    return;
  }
  core_->LoadAd(std::move(request), std::move(adUnitId));
}

bool RewardBasedVideoAd::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return core_ && core_->IsLoaded();
}

void RewardBasedVideoAd::Show() {
  std::lock_guard lock(mutex_);
  if (!core_) {
    Log::Warning("ads", "show: the SDK that made this video object has shut down");
    return;
  }
  core_->Show();
}

void RewardBasedVideoAd::Detach() {
  {
    // Waits for any call already inside the core, since those hold the lock throughout; it is
    // released again before the handlers are dropped.
    std::lock_guard lock(mutex_);
    core_ = nullptr;
  }
  OnAdLoaded.UnsubscribeAll();
  OnAdFailedToLoad.UnsubscribeAll();
  OnAdOpening.UnsubscribeAll();
  OnAdStarted.UnsubscribeAll();
  OnAdRewarded.UnsubscribeAll();
  OnAdClosed.UnsubscribeAll();
  OnAdLeavingApplication.UnsubscribeAll();
}

}  // namespace dm
