#pragma once
// The SDK's shared rewarded-video object: one per run, as the store SDKs have it. A game
// subscribes to its seven events, asks it to load a video for an ad unit, checks whether one
// is loaded and shows it. See ad_event.h for the thread the handlers run on.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads_sdk/ad_event.h"
#include "platform/ads_sdk/ad_request.h"

namespace dm {

class AdsSdkCore;

class RewardBasedVideoAd {
  struct Token {};

 public:
  explicit RewardBasedVideoAd(Token) {}
  RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
  RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

  // The object of the current engine's SDK (started on first use).
  static std::shared_ptr<RewardBasedVideoAd> Instance();

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<EventArgs> OnAdStarted;
  AdEvent<Reward> OnAdRewarded;
  AdEvent<EventArgs> OnAdClosed;
  AdEvent<EventArgs> OnAdLeavingApplication;

  // Asks for a video; the answer comes as OnAdLoaded or OnAdFailedToLoad. Any thread.
  void LoadAd(AdRequest request, std::string adUnitId);
  // Whether a video is ready to show. Any thread.
  bool IsLoaded() const;
  // Shows the loaded video over the game; without one it logs and does nothing. From another
  // thread the show is handed to the logic thread.
  void Show();

 private:
  friend class AdsSdkCore;
  void Detach();

  mutable std::mutex mutex_;
  AdsSdkCore* core_ = nullptr;  // null once the SDK that made it has shut down
};

}  // namespace dm
