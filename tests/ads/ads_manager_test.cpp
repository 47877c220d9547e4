// The rewarded-advert manager through the automation driver on a simulated clock: consent per
// request, the retry within an attempt, the routing by purpose and the interstitial step.
#include <limits>
#include <mutex>
#include <optional>

#include "platform/ads_sdk/rewarded_video_ad.h"
#include "tests/ads/ads_fixture.h"

namespace dm::test {
namespace {

using RewardedAdverts = AdsFixture;

TEST_F(RewardedAdverts, FirstRunStoresConsentBeforeTheFirstRequestWhichIsPersonalised) {
  ASSERT_FALSE(prefs->HasKey("Gdpr"));
  PlaceManager();
  Run("expect-pref Gdpr ShowRelevant");
  Run("expect-json ad-requests /count 1");
  Run("expect-json ad-requests /requests/0/adUnitId unit-rewarded");
  Run("expect-json ad-requests /requests/0/extras/max_ad_content_rating MA");
  Run("expect-json ad-requests /requests/0/birthday 1985-01-01");
  Run("expect-json ad-requests /requests/0/tagForChildDirectedTreatment false");
  EXPECT_EQ(Requests()[0]["extras"].size(), 1u);
  Run("expect-json ads-manager /IsMoveOn false");
}

TEST_F(RewardedAdverts, EveryRequestFollowsTheConsentStoredAtThatMoment) {
  struct Case {
    std::string consent;
    bool personalised;
  };
  const Case cases[] = {{"ShowRelevant", true},
                        {"ShowIrrelevant", false},
                        {"showrelevant", false},  // compared exactly
                        {"Maybe", false},
                        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.consent + "\"");
    prefs->SetString("Gdpr", c.consent);
    Relaunch();
    PlaceManager();
    EXPECT_EQ(prefs->GetString("Gdpr"), c.consent);  // a stored choice is never overwritten
    const nlohmann::json request = Requests()[0];
    if (c.personalised) {
      EXPECT_EQ(request["extras"], (nlohmann::json{{"max_ad_content_rating", "MA"}}));
      EXPECT_EQ(request["birthday"], "1985-01-01");
      EXPECT_EQ(request["tagForChildDirectedTreatment"], false);
    } else {
      EXPECT_EQ(request["extras"], (nlohmann::json{{"npa", "1"}}));
      EXPECT_TRUE(request["birthday"].is_null());
      EXPECT_TRUE(request["tagForChildDirectedTreatment"].is_null());
    }
  }
}

TEST_F(RewardedAdverts, AChangeOfConsentReachesTheNextRequestNotTheLoadedVideo) {
  PlaceManager();
  FakeMenu* menu = PlaceMenu();
  Run("advance 1");  // the personalised first video is loaded
  Run("set-pref Gdpr string ShowIrrelevant");
  Run("ad-ask MainFreeCash");
  Run("expect-json ad-requests /requests/0/state shown");
  Run("expect-json ad-requests /requests/0/extras/max_ad_content_rating MA");
  Run("ad-watch");
  Run("frames 2");
  ASSERT_EQ(menu->seen.values, std::vector<bool>{true});
  const nlohmann::json requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["extras"], (nlohmann::json{{"npa", "1"}}));
}

TEST_F(RewardedAdverts, NoVideoForTwoSecondsGivesExactlyOneFalseAfterTwoMoreRequests) {
  Run("ad-set fill-rate 0");
  PlaceManager();
  FakeMenu* menu = PlaceMenu();
  Run("advance 1");
  const double asked = Now();
  Run("ad-ask MainFreeCash");
  Run("expect-json ad-requests /count 2");  // the check at 0 s failed: one request at once
  EXPECT_EQ(Requests()[1]["requestedAt"], asked);

  runner->RunFor(1.0 - kFrame);
  Run("expect-json ad-requests /count 2");
  runner->RunOneFrame();  // 1 s: the second check fails too
  Run("expect-json ad-requests /count 3");
  EXPECT_EQ(Requests()[2]["requestedAt"], asked + 1.0);
  EXPECT_TRUE(menu->seen.values.empty());

  runner->RunFor(1.0 - kFrame);
  EXPECT_TRUE(menu->seen.values.empty());
  runner->RunOneFrame();  // 2 s: the attempt gives up
  ASSERT_EQ(menu->seen.values, std::vector<bool>{false});
  EXPECT_EQ(menu->seen.times[0], asked + 2.0);
  EXPECT_TRUE(menu->seen.allOnLogicThread);

  Run("advance 10");
  EXPECT_EQ(menu->seen.values.size(), 1u);
  Run("expect-json ad-requests /count 3");
  Run("expect-json ads-manager /attempts 0");
}

TEST_F(RewardedAdverts, TwoQuickAsksRunTwoAttemptsSideBySide) {
  Run("ad-set fill-rate 0");
  PlaceManager();
  FakeDrive* drive = PlaceDrive();
  Run("advance 1");
  Run("ad-ask PlayFreeCash");
  Run("ad-ask PlayFreeCash");
  Run("expect-json ads-manager /attempts 2");
  Run("advance 3");
  // The first false clears the purpose, so the second attempt's false finds no receiver.
  EXPECT_EQ(drive->seen.values, std::vector<bool>{false});
  Run("expect-json ad-requests /count 5");
}

TEST_F(RewardedAdverts, ALoadedVideoIsShownAtOnceAndItsRewardArrivesOnTheLogicThread) {
  PlaceManager();
  FakeMenu* menu = PlaceMenu();
  std::mutex mutex;
  std::optional<std::thread::id> raisedOn;
  RewardBasedVideoAd::Instance()->OnAdRewarded.SubscribeOnSdkThread([&](RewardBasedVideoAd&, const Reward&) {
    std::lock_guard lock(mutex);
    raisedOn = std::this_thread::get_id();
  });
  Run("advance 1");
  Run("ad-ask MainFreeCash");
  // Shown inside the call: no wait, no new request, the attempt already over.
  Run("expect-json ad-video /showing true");
  Run("expect-json ad-requests /count 1");
  Run("expect-json ads-manager /attempts 0");

  Run("ad-watch");
  EXPECT_TRUE(menu->seen.values.empty());  // raised on the SDK thread, not yet delivered
  Run("frames 1");
  ASSERT_EQ(menu->seen.values, std::vector<bool>{true});
  EXPECT_TRUE(menu->seen.allOnLogicThread);
  {
    std::lock_guard lock(mutex);
    ASSERT_TRUE(raisedOn.has_value());
    EXPECT_NE(*raisedOn, std::this_thread::get_id());
  }
  // The next video is asked for as the reward is handled.
  Run("expect-json ad-requests /count 2");
  EXPECT_EQ(Requests()[1]["requestedAt"], menu->seen.times[0]);
  Run("expect-json ads-manager /RewardedAdFor \"\"");
}

TEST_F(RewardedAdverts, AVideoClosedBeforeTheRewardReportsNothingAndLoadsNothing) {
  PlaceManager();
  FakeMenu* menu = PlaceMenu();
  Run("advance 1");
  Run("ad-ask MainFreeCash");
  Run("advance 2");
  Run("ad-close");
  Run("advance 5");
  EXPECT_TRUE(menu->seen.values.empty());
  Run("expect-json ad-requests /count 1");
  Run("expect-json ads-manager /RewardedAdFor MainFreeCash");
  // The player may ask again: this attempt requests its own video.
  Run("ad-ask MainFreeCash");
  Run("expect-json ad-requests /count 2");
}

TEST_F(RewardedAdverts, TheOutcomeGoesToTheReceiverOfThePurposeOrIsDropped) {
  struct Case {
    std::optional<std::string> purpose;
    bool menuPresent, drivePresent;
    std::vector<bool> menuGets, driveGets;
  };
  const std::vector<Case> cases = {
      {"MainFreeCash", true, true, {true}, {}},
      {"PlayFreeCash", true, true, {}, {true}},
      {"MainFreeCash", false, true, {}, {}},  // the receiver is not in this scene
      {"PlayFreeCash", true, false, {}, {}},
      {"", true, true, {}, {}},
      {"mainfreecash", true, true, {}, {}},
      {"FreeCash", true, true, {}, {}},
      {std::nullopt, true, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose ? "\"" + *c.purpose + "\"" : std::string("absent"));
    Relaunch();
    PlaceManager();
    FakeMenu* menu = c.menuPresent ? PlaceMenu() : nullptr;
    FakeDrive* drive = c.drivePresent ? PlaceDrive() : nullptr;
    Run("advance 1");
    GameController::RewardedAdFor = c.purpose;
    AdsManager::Instance()->ShowRewardedVideoAd();
    Run("ad-watch");
    Run("frames 2");
    if (menu) {
      EXPECT_EQ(menu->seen.values, c.menuGets);
    }
    if (drive) {
      EXPECT_EQ(drive->seen.values, c.driveGets);
    }
    // Whoever takes it, the next video is asked for.
    Run("expect-json ad-requests /count 2");
  }
}

TEST_F(RewardedAdverts, OneManagerPerRunWhicheverWayItCameAndItSurvivesSceneLoads) {
  // Made by the accessor: no scene values, so its requests carry no ad unit.
  AdsManager* first = AdsManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().Name(), "AdsManager");
  Run("expect-json ad-requests /requests/0/adUnitId \"\"");

  engine->RegisterScene("Later", [this](Engine&) { PlaceManager("unit-of-a-later-scene"); });
  ASSERT_TRUE(engine->LoadSceneNow("Later"));
  EXPECT_EQ(AdsManager::Instance(), first);
  EXPECT_EQ(engine->FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(first->RewardedVideoId, "");
  Run("expect-json ad-requests /count 1");  // the copy went before it asked the SDK
  EXPECT_EQ(RewardBasedVideoAd::Instance()->OnAdRewarded.SubscriberCount(), 1u);
}

TEST_F(RewardedAdverts, TheInterstitialStepCompletesAtOnceAndShowsNothing) {
  SceneObject* notice = engine->CreateObject("AdMayAppearPanel");
  AdsManager* manager = PlaceManager("unit-rewarded", notice->Handle());
  Run("advance 1");
  EXPECT_FALSE(manager->MoveOnAfterAd());
  const std::size_t objects = engine->LiveObjectCount();
  for (int index : {0, -1, 2, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    manager->ShowBanner(index);
    manager->HideBanner(index);
    manager->DestroyBanner(index);
  }
  Run("interstitial");
  EXPECT_TRUE(manager->MoveOnAfterAd());
  EXPECT_FALSE(notice->ActiveSelf());
  Run("frames 2");
  EXPECT_EQ(engine->LiveObjectCount(), objects);
  Run("expect-json ad-video /showing false");
  Run("expect-json ad-requests /count 1");

  // A manager without a notice panel still moves on.
  Relaunch();
  AdsManager::Instance()->ShowInterstitial();
  EXPECT_TRUE(AdsManager::Instance()->MoveOnAfterAd());
}

}  // namespace
}  // namespace dm::test
