#pragma once
// The game's one gateway to the advertising SDK. It keeps a rewarded video loading, builds
// every request from the consent preference "Gdpr", retries briefly when a screen asks for a
// video and none is ready, and routes the outcome to the screen named by the rewarded-advert
// purpose (GameController::RewardedAdFor). It also offers the interstitial step, which
// completes at once, and banner calls that do nothing.
//
// The SDK raises its events on its own thread; the handlers below are subscribed for delivery
// on the game-logic thread, so everything here runs on that thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/ad_event.h"
#include "platform/ads_sdk/ad_request.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"

namespace dm {

class RewardBasedVideoAd;

class AdsManager : public Component {
 public:
  std::string RewardedVideoId;                       // set in the scene
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;  // taken once at creation
  ObjectHandle AdMayAppearPanel;                     // set in the scene; hidden by the interstitial step
  bool IsMoveOn = false;

  // The instance; when there is none, a new object "AdsManager" with a manager whose
  // creation-time set-up has already run.
  static AdsManager* Instance();
  static AdsManager* InstanceOrNull();

  // One rewarded attempt (the timed sequence "RewardedVideoAdHandler").
  void ShowRewardedVideoAd();
  void RewardedVideoAdResult(bool result);
  void RequestRewardBasedVideo();
  AdRequest CreateAdRequest();

  void HandleRewardBasedVideoLoaded(RewardBasedVideoAd& sender, const EventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(RewardBasedVideoAd& sender, const AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(RewardBasedVideoAd& sender, const EventArgs& args);
  void HandleRewardBasedVideoStarted(RewardBasedVideoAd& sender, const EventArgs& args);
  void HandleRewardBasedVideoRewarded(RewardBasedVideoAd& sender, const Reward& reward);
  void HandleRewardBasedVideoClosed(RewardBasedVideoAd& sender, const EventArgs& args);
  void HandleRewardBasedVideoLeftApplication(RewardBasedVideoAd& sender, const EventArgs& args);

  void ShowInterstitial();
  void AfterAd();
  bool MoveOnAfterAd() const { return IsMoveOn; }

  void ShowBanner(int BannerIndex);
  void HideBanner(int BannerIndex);
  void DestroyBanner(int BannerIndex);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Sequence RewardedVideoAdHandler();
  void SubscribeHandlers();

  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace dm
