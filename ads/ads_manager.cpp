/*
 * Runs the rewarded video from loading to outcome. Creation claims the single persistent slot,
 * stores a default consent, wires the SDK events and starts the first load. ShowRewardedVideoAd
 * then starts a timed sequence that shows a loaded video or requests one and looks again. Success
 * arrives later through the rewarded event and failure from the sequence when it gives up; both
 * end in RewardedVideoAdResult, which picks the receiver by the current purpose.
 */
#include "ads/ads_manager.h"

#include <any>

#include "ads/rewarded_ad_receivers.h"
#include "core/game_controller.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/rewarded_video_ad.h"
#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"
#include "platform/prefs/preference_store.h"

namespace dm {
namespace {
constexpr const char* kAttempt = "RewardedVideoAdHandler";
}

AdsManager* AdsManager::Instance() { return EnsurePersistentInstance<AdsManager>(Engine::Current(), "AdsManager"); }

AdsManager* AdsManager::InstanceOrNull() { return FindPersistentInstanceInUse<AdsManager>(); }

void AdsManager::OnCreate() {
  // A later scene's copy goes before it touches the SDK or the preference store.
  if (!ClaimPersistentInstance(*this)) return;

  PreferenceStore& prefs = PreferenceStore::Current();
  // Written only when the key is absent, so a consent value stored earlier survives each start.
  if (!prefs.HasKey("Gdpr")) prefs.SetString("Gdpr", "ShowRelevant");

  DefineSequence(kAttempt, [this](const std::any&) { return RewardedVideoAdHandler(); });

  MobileAds::Initialize([](const InitializationStatus&) {});
  rewardBasedVideo = RewardBasedVideoAd::Instance();
  // The order matters: SubscribeHandlers dereferences rewardBasedVideo, so that must be set first,
  // and the handlers are in place before the first request can raise an event.
  SubscribeHandlers();
  RequestRewardBasedVideo();
}

void AdsManager::SubscribeHandlers() {
  // Each delivery resolves the manager through its handle, so one that is already on its way
  // when the manager goes finds nothing instead of a dead object.
  const ComponentHandle<AdsManager> self = HandleAs<AdsManager>();
  // Subscribes one member function to one event and stores the matching unsubscriber. The handler
  // type is taken from the event itself, so the same lambda serves events with different argument
  // types.
  auto wire = [&](auto& event, auto handler) {
    using Args = typename std::remove_reference_t<decltype(event)>::Handler;
    const AdSubscription id = event.Subscribe(Args([self, handler](RewardBasedVideoAd& sender, const auto& args) {
      if (AdsManager* manager = self.Get()) (manager->*handler)(sender, args);
    }));
    // The event is held by reference and is a member of the video object, hence the shared pointer
    // captured beside it.
    unsubscribe_.push_back([video = rewardBasedVideo, &event, id] {
      (void)video;  // keeps the event alive for as long as this unsubscriber may run
      event.Unsubscribe(id);
    });
  };
  RewardBasedVideoAd& video = *rewardBasedVideo;
  wire(video.OnAdLoaded, &AdsManager::HandleRewardBasedVideoLoaded);
  wire(video.OnAdFailedToLoad, &AdsManager::HandleRewardBasedVideoFailedToLoad);
  wire(video.OnAdOpening, &AdsManager::HandleRewardBasedVideoOpened);
  wire(video.OnAdStarted, &AdsManager::HandleRewardBasedVideoStarted);
  wire(video.OnAdRewarded, &AdsManager::HandleRewardBasedVideoRewarded);
  wire(video.OnAdClosed, &AdsManager::HandleRewardBasedVideoClosed);
  wire(video.OnAdLeavingApplication, &AdsManager::HandleRewardBasedVideoLeftApplication);
}

void AdsManager::OnDestroy() {
  // A copy that failed to claim the slot never subscribed, so its list is empty and this does
  // nothing. Clearing the list also releases the references to the video that the unsubscribers
  // hold.
  for (auto& unsubscribe : unsubscribe_) unsubscribe();
  unsubscribe_.clear();
}

void AdsManager::ShowRewardedVideoAd() { StartSequence(kAttempt); }

Sequence AdsManager::RewardedVideoAdHandler() {
  // Counts the loads asked for by this attempt. With nothing ready at 0 s it sends request 1 and
  // waits; at about 1 s it looks again, and if there is still no video it sends request 2 and
  // waits; at about 2 s the count is 2 and the attempt reports failure.
  int requests = 0;
  for (;;) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
      // The outcome comes later, through the rewarded event.
      rewardBasedVideo->Show();
      co_return;
    }
    RequestRewardBasedVideo();
    ++requests;
    // Counted in real seconds and yielding to the engine, so the game keeps running while the load
    // is under way.
    co_await WaitRealSeconds(1.0);
    if (requests >= 2) {
      RewardedVideoAdResult(false);
      co_return;
    }
  }
}

void AdsManager::RewardedVideoAdResult(bool result) {
  const std::optional<std::string>& purpose = GameController::RewardedAdFor;
  // Without a purpose nobody asked for the outcome, so it is dropped. A purpose that matches
  // neither name below, or whose receiver is not in the scene, likewise ends without effect.
  if (!purpose) return;
  Engine& engine = GetEngine();
  if (*purpose == "MainFreeCash") {
    // The receiver interface is not itself a Component, so a cross-cast is needed to reach
    // StartSequence. The play receiver below has a virtual method and is called directly.
    if (auto* menu = engine.FindObjectOfType<MainFreeCashReceiver>())
      if (auto* component = dynamic_cast<Component*>(menu)) component->StartSequence("FreeGoldRewardedOrNot", result);
  } else if (*purpose == "PlayFreeCash") {
    if (auto* drive = engine.FindObjectOfType<PlayFreeCashReceiver>()) drive->FreeGoldRewardedOrNot(result);
  }
}

void AdsManager::RequestRewardBasedVideo() {
  // Does nothing until creation has taken the video object.
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), RewardedVideoId);
}

AdRequest AdsManager::CreateAdRequest() {
  const std::string consent = PreferenceStore::Current().GetString("Gdpr");
  // Only this exact text gives the request with the birthday and content rating. Any other stored
  // value, including an empty one, falls through to the "npa" request.
  if (consent == "ShowRelevant") {
    return AdRequest::Builder()
        .SetBirthday(AdDate{1985, 1, 1})
        .TagForChildDirectedTreatment(false)
        .AddExtra("max_ad_content_rating", "MA")
        .Build();
  }
  return AdRequest::Builder().AddExtra("npa", "1").Build();
}

void AdsManager::HandleRewardBasedVideoRewarded(RewardBasedVideoAd&, const Reward&) {
  // The outcome is delivered first, then the next video is requested so that one can be ready for
  // the following ask. The reward's own contents are not used; the event alone counts as success.
  RewardedVideoAdResult(true);
  RequestRewardBasedVideo();
}

// These events need no reaction here: the attempt finds out about a finished load by polling
// IsLoaded.
void AdsManager::HandleRewardBasedVideoLoaded(RewardBasedVideoAd&, const EventArgs&) {}
void AdsManager::HandleRewardBasedVideoFailedToLoad(RewardBasedVideoAd&, const AdFailedToLoadEventArgs&) {}
void AdsManager::HandleRewardBasedVideoOpened(RewardBasedVideoAd&, const EventArgs&) {}
void AdsManager::HandleRewardBasedVideoStarted(RewardBasedVideoAd&, const EventArgs&) {}
void AdsManager::HandleRewardBasedVideoClosed(RewardBasedVideoAd&, const EventArgs&) {}
void AdsManager::HandleRewardBasedVideoLeftApplication(RewardBasedVideoAd&, const EventArgs&) {}

void AdsManager::ShowInterstitial() { AfterAd(); }

void AdsManager::AfterAd() {
  // The panel is optional; an empty handle skips the hiding, and the step still completes.
  if (SceneObject* panel = AdMayAppearPanel.Get()) panel->SetActive(false);
  IsMoveOn = true;
}

void AdsManager::ShowBanner(int) {}
void AdsManager::HideBanner(int) {}
void AdsManager::DestroyBanner(int) {}

}  // namespace dm
