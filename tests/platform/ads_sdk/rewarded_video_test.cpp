/*
 * Drives a rewarded video from request to closing and checks which events come back, in what
 * order, when and on which thread. A request is answered on the SDK thread once its latency has
 * passed, and logic-thread subscribers hear of it when the engine runs its next frame. Simulated
 * time is stepped by the runner, so an answer can be pinned to one frame. Script queries such as
 * ad-requests and ad-events give the SDK's own record to set beside what subscribers saw. The last
 * two tests need no engine: they cover the request builder and the settings.
 */
#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/ads_sdk/ad_request.h"
#include "platform/ads_sdk/house_video.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/rewarded_video_ad.h"
#include "platform/engine/canvas.h"
#include "platform/engine/graphic.h"
#include "tests/platform/ads_sdk/sdk_fixture.h"

namespace dm::test {
namespace {

using RewardedVideo = SdkFixture;

AdRequest Personalised() {
  return AdRequest::Builder().SetBirthday({1985, 1, 1}).TagForChildDirectedTreatment(false).AddExtra("k", "v").Build();
}

// Which events reached a logic-thread subscriber, when, and on which thread.
struct Deliveries {
  std::vector<std::string> names;
  std::vector<double> times;
  // Starts true and can only turn false, so it also holds when nothing was delivered; the tests
  // check names as well.
  bool allOnLogicThread = true;
  std::vector<AdSubscription> ids;

  // The callbacks keep the addresses of this object and of the engine, so neither may move or go
  // away while events can still be delivered.
  void Watch(RewardBasedVideoAd& video, Engine& engine) {
    // Makes one callback per event name. The generic second parameter lets the same lambda serve
    // events with different argument types, and names and times grow together, so times[2] belongs
    // to names[2].
    auto note = [this, &engine](const char* name) {
      return [this, &engine, name](RewardBasedVideoAd&, const auto&) {
        names.push_back(name);
        times.push_back(engine.Time().RealTime);
        allOnLogicThread = allOnLogicThread && engine.IsLogicThread();
      };
    };
    ids = {video.OnAdLoaded.Subscribe(note("loaded")),
           video.OnAdFailedToLoad.Subscribe(note("failed-to-load")),
           video.OnAdOpening.Subscribe(note("opening")),
           video.OnAdStarted.Subscribe(note("started")),
           video.OnAdRewarded.Subscribe(note("rewarded")),
           video.OnAdClosed.Subscribe(note("closed")),
           video.OnAdLeavingApplication.Subscribe(note("left-application"))};
  }
};

TEST_F(RewardedVideo, ALoadIsAnsweredAfterItsLatencyAndDeliveredOnTheLogicThreadNextFrame) {
  auto video = RewardBasedVideoAd::Instance();
  Deliveries seen;
  seen.Watch(*video, *engine);
  // The callback below runs on the SDK thread, so its writes to raisedOn are guarded.
  std::mutex mutex;
  std::vector<std::thread::id> raisedOn;
  video->OnAdLoaded.SubscribeOnSdkThread([&](RewardBasedVideoAd&, const EventArgs&) {
    std::lock_guard lock(mutex);
    raisedOn.push_back(std::this_thread::get_id());
  });

  video->LoadAd(Personalised(), "unit-1");
  EXPECT_FALSE(video->IsLoaded());
  // With a latency of 0.25 s and frames of 1/32 s the answer is due on the eighth frame; this runs
  // the first seven.
  runner->RunFor(0.25 - kFrame);
  EXPECT_FALSE(video->IsLoaded());
  Frames(1);  // the frame at 0.25 s answers the request...
  EXPECT_TRUE(video->IsLoaded());
  EXPECT_TRUE(seen.names.empty());
  Frames(1);  // ...and the next one delivers the event
  EXPECT_EQ(seen.names, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(seen.allOnLogicThread);
  ASSERT_EQ(raisedOn.size(), 1u);
  EXPECT_NE(raisedOn[0], std::this_thread::get_id());

  const nlohmann::json requests = Print("ad-requests");
  ASSERT_EQ(requests["count"], 1);
  const nlohmann::json& r = requests["requests"][0];
  EXPECT_EQ(r["adUnitId"], "unit-1");
  EXPECT_EQ(r["extras"], (nlohmann::json{{"k", "v"}}));
  EXPECT_EQ(r["birthday"], "1985-01-01");
  EXPECT_EQ(r["tagForChildDirectedTreatment"], false);
  EXPECT_EQ(r["requestedAt"], 0.0);
  EXPECT_EQ(r["answeredAt"], 0.25);
  EXPECT_EQ(r["state"], "loaded");
  const nlohmann::json events = Print("ad-events");
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(events["events"].empty());
  for (const auto& e : events["events"]) EXPECT_EQ(e["thread"], "sdk");
}

TEST_F(RewardedVideo, FillRateDecidesWhichRequestsGetAVideo) {
  // Fills are spread evenly, so a rate gives the same answers every run; a newer video takes
  // the place of one still waiting to be shown.
  struct Case {
    const char* rate;
    std::vector<std::string> answers;
    std::vector<std::string> states;
  };
  // States are read after all four requests, so a video that was answered "loaded" can since have
  // become "replaced". At rate 0.5 the second request is filled, then loses its place when the
  // fourth is filled.
  const Case cases[] = {
      {"0", {"No fill", "No fill", "No fill", "No fill"}, {"no-fill", "no-fill", "no-fill", "no-fill"}},
      {"0.5", {"No fill", "loaded", "No fill", "loaded"}, {"no-fill", "replaced", "no-fill", "loaded"}},
      {"1", {"loaded", "loaded", "loaded", "loaded"}, {"replaced", "replaced", "replaced", "loaded"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    // A fresh run for each rate, so the spread starts from the first request.
    driver.reset();
    // Driver and runner were built on references to the engine, so they go before it.
    runner.reset();
    // Assigning a new engine straight away would construct it while the old one was still alive;
    // the reset keeps the two from overlapping.
    engine.reset();
    engine = std::make_unique<Engine>(clock);
    runner = std::make_unique<HeadlessRunner>(*engine, clock, kFrame);
    driver = std::make_unique<AutomationDriver>(*engine, *runner);
    // A new driver has to be given the ad commands again before ad-set and ad-requests can run.
    RegisterAdsSdkAutomation(*driver);
    Run(std::string("ad-set fill-rate ") + c.rate);
    // Asked for again on each pass, since an object obtained under an earlier engine is detached
    // once that engine is gone.
    auto video = RewardBasedVideoAd::Instance();
    std::vector<std::string> answers;
    video->OnAdLoaded.Subscribe([&](RewardBasedVideoAd&, const EventArgs&) { answers.push_back("loaded"); });
    video->OnAdFailedToLoad.Subscribe(
        [&](RewardBasedVideoAd&, const AdFailedToLoadEventArgs& e) { answers.push_back(e.Message); });
    for (int i = 0; i < 4; ++i) {
      video->LoadAd(AdRequest::Builder().Build(), "");
      // Sixteen frames cover the eight of latency and the one for delivery, so each request is
      // settled before the next is made.
      runner->RunFor(0.5);
    }
    std::vector<std::string> states;
    const nlohmann::json requests = Print("ad-requests");
    for (const auto& r : requests["requests"]) states.push_back(r["state"]);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(states, c.states);
  }
}

TEST_F(RewardedVideo, WatchedToTheEndRaisesRewardedThenClosed) {
  auto video = RewardBasedVideoAd::Instance();
  Deliveries seen;
  seen.Watch(*video, *engine);
  video->LoadAd(Personalised(), "unit");
  runner->RunFor(0.5);
  // Drops the "loaded" event so that indexes count from Show(). The EventNames() call does the
  // same for the SDK's record, because printing ad-events empties it.
  seen.names.clear();
  seen.times.clear();
  (void)EventNames();

  video->Show();
  EXPECT_FALSE(video->IsLoaded());  // a video is shown once
  // Show() builds the overlay at once: it is looked up before another frame has run.
  SceneObject* overlay = engine->Find("HouseVideo");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetComponent<Canvas>()->SortOrder, kHouseVideoSortOrder);
  EXPECT_TRUE(engine->Find("HouseVideo/Backdrop")->GetComponent<Image>()->RaycastTarget);
  Run("expect-json ad-video /showing true");
  Frames(2);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"opening", "started"}));
  // Two frames in, about 4.94 s remain, and the countdown must still read 5 rather than drop to 4.
  Run("expect-text HouseVideo/Countdown \"Reward in 5 s\"");

  // Only the RunFor(0.5) above has moved the clock when Show() is called.
  const double shownAt = 0.5;
  Run("ad-watch");
  EXPECT_EQ(engine->Find("HouseVideo"), nullptr);
  Frames(2);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
  // Index 2 is "rewarded". It may not arrive before 5.5 s, when the five-second video ends, and
  // has three frames of slack after that, up to 5.59375 s.
  EXPECT_GE(seen.times[2], shownAt + 5.0);
  EXPECT_LE(seen.times[2], shownAt + 5.0 + 3 * kFrame);
  EXPECT_TRUE(seen.allOnLogicThread);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
  EXPECT_EQ(Print("ad-requests")["requests"][0]["state"], "shown");
}

TEST_F(RewardedVideo, ClosedEarlyRaisesOnlyClosed) {
  auto video = RewardBasedVideoAd::Instance();
  Deliveries seen;
  seen.Watch(*video, *engine);
  video->LoadAd(Personalised(), "unit");
  runner->RunFor(0.5);
  video->Show();
  runner->RunFor(2.0);
  Run("ad-close");
  // Runs far past the moment the five-second video would have ended, to show that closing it after
  // 2 s also cancels the reward.
  runner->RunFor(10.0);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
  Run("expect-json ad-video /showing false");
  EXPECT_EQ(engine->Find("HouseVideo"), nullptr);
}

TEST_F(RewardedVideo, ShowWithoutAVideoAndLearnMore) {
  auto video = RewardBasedVideoAd::Instance();
  Deliveries seen;
  seen.Watch(*video, *engine);
  video->Show();
  Frames(2);
  EXPECT_EQ(engine->Find("HouseVideo"), nullptr);
  EXPECT_TRUE(seen.names.empty());
  Run("expect-log \"no video is loaded\"");
  std::ostringstream out;
  // Calls the driver directly because this command is expected to fail.
  EXPECT_FALSE(driver->RunLine("ad-close", out));  // nothing on screen to close

  video->LoadAd(Personalised(), "unit");
  runner->RunFor(0.5);
  video->Show();
  Frames(1);
  Run("click HouseVideo/LearnMore");
  Frames(2);
  EXPECT_EQ(seen.names.back(), "left-application");
  // The fixture turns launching off and clears the history, so the address is only recorded, and
  // as entry 0.
  Run("expect-json urls /urls/0/url https://dunmarrow.example/");
  Run("expect-json ad-video /showing true");  // leaving the game does not end the video
}

TEST_F(RewardedVideo, UnsubscribingDropsDeliveriesAlreadyOnTheirWay) {
  auto video = RewardBasedVideoAd::Instance();
  int delivered = 0;
  const AdSubscription id = video->OnAdLoaded.Subscribe([&](RewardBasedVideoAd&, const EventArgs&) { ++delivered; });
  video->LoadAd(Personalised(), "unit");
  // Stops on the exact frame of the answer: one frame fewer and nothing has been raised, one more
  // and the event has been delivered.
  runner->RunFor(0.25);  // raised and handed over, not yet run
  EXPECT_TRUE(video->IsLoaded());
  video->OnAdLoaded.Unsubscribe(id);
  // Gives the queued delivery its chance to run; the count stays 0 only if unsubscribing reaches
  // events already queued.
  Frames(2);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(video->OnAdLoaded.SubscriberCount(), 0u);
}

TEST_F(RewardedVideo, InitializeReportsOnTheLogicThreadAndShutdownWithWorkPendingIsClean) {
  bool reported = false;
  bool onLogic = false;
  MobileAds::Initialize([&](const InitializationStatus& status) {
    reported = status.Ready;
    onLogic = engine->IsLogicThread();
  });
  Frames(2);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(onLogic);

  // Holding a shared pointer keeps the object alive after the engine is destroyed, which the
  // checks at the end rely on.
  std::shared_ptr<RewardBasedVideoAd> kept = RewardBasedVideoAd::Instance();
  int late = 0;
  kept->OnAdLoaded.Subscribe([&](RewardBasedVideoAd&, const EventArgs&) { ++late; });
  kept->LoadAd(Personalised(), "unit");
  runner->RunFor(0.25);  // a delivery waits in the engine's queue
  // The fixture's destructor resets these again, which does nothing on empty pointers.
  driver.reset();
  runner.reset();
  engine.reset();  // stops the SDK thread with everything in flight
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(kept->IsLoaded());  // the object outlives its SDK, detached
  // A load on the detached object has to return without an SDK behind it, and the subscriber added
  // above is gone as well.
  kept->LoadAd(Personalised(), "unit");
  EXPECT_EQ(kept->OnAdLoaded.SubscriberCount(), 0u);
}

TEST(AdRequestBuilder, ExtrasKeepTheirOrderAndAnImpossibleBirthdayIsRefused) {
  const AdRequest plain = AdRequest::Builder().Build();
  EXPECT_TRUE(plain.Extras().empty());
  EXPECT_FALSE(plain.Birthday());
  EXPECT_FALSE(plain.ChildDirectedTag());

  const AdRequest r = AdRequest::Builder()
                          .AddExtra("b", "1")
                          .AddExtra("a", "2")
                          .AddExtra("b", "3")
                          .SetBirthday({1985, 2, 29})
                          .TagForChildDirectedTreatment(true)
                          .Build();
  // Repeating a key replaces its value but keeps its first position: "b" stays ahead of "a" and
  // ends up as "3".
  EXPECT_EQ(r.Extras(), (std::vector<AdRequest::Extra>{{"b", "3"}, {"a", "2"}}));
  EXPECT_FALSE(r.Birthday());  // 1985 was no leap year
  EXPECT_EQ(r.ChildDirectedTag(), true);
  // 2000 is divisible by 400, so it is a leap year although it is a century year.
  EXPECT_EQ(AdRequest::Builder().SetBirthday({2000, 2, 29}).Build().Birthday(), (AdDate{2000, 2, 29}));
}

TEST(AdsSdkSettingsTest, NamedSettingsRejectBadValuesAndKeepTheOldOne) {
  AdsSdkSettings s;
  std::string error;
  EXPECT_TRUE(s.Set("fill-rate", "0.25", &error));
  EXPECT_EQ(s.FillRate, 0.25);
  // In order: a rate above 1, text that is no number, a negative latency, a video of no length, a
  // word lockstep does not take, and a name that does not exist.
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"fill-rate", "1.5"}, {"fill-rate", "half"}, {"load-latency", "-1"}, {"video-seconds", "0"},
           {"lockstep", "yes"}, {"volume", "1"}}) {
    SCOPED_TRACE(name + "=" + value);
    // A message left from the previous case would otherwise satisfy the check that this one
    // reports an error.
    error.clear();
    EXPECT_FALSE(s.Set(name, value, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(s.FillRate, 0.25);
  EXPECT_EQ(s.LoadLatencySeconds, AdsSdkSettings{}.LoadLatencySeconds);

  setenv("DM_ADS_FILL_RATE", "0", 1);
  setenv("DM_ADS_LOAD_LATENCY", "forever", 1);
  const AdsSdkSettings fromEnv = AdsSdkSettings::FromEnvironment();
  // Removed as soon as they have been read, so later tests in this process do not pick them up.
  unsetenv("DM_ADS_FILL_RATE");
  unsetenv("DM_ADS_LOAD_LATENCY");
  EXPECT_EQ(fromEnv.FillRate, 0.0);
  // A bad variable falls back to the default for its own setting only; the valid fill rate beside
  // it still applies.
  EXPECT_EQ(fromEnv.LoadLatencySeconds, AdsSdkSettings{}.LoadLatencySeconds);
}

}  // namespace
}  // namespace dm::test
