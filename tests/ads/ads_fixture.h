#pragma once
// A fresh install for the advert and outreach services: an empty preference store, fresh
// cross-scene state, a headless engine on a simulated clock with frames of 1/32 s (exact in
// binary), the automation driver with the adverts' commands, and stand-ins for the two screens
// that take a rewarded video's outcome.
#include <any>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ads_automation.h"
#include "ads/ads_manager.h"
#include "ads/rewarded_ad_receivers.h"
#include "core/game_controller.h"
#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/automation/automation_driver.h"
#include "platform/bridge/android_activity.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_runner.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/script_lines.h"

namespace dm::test {

// What a receiver saw: each outcome with the real time it arrived and whether it came on the
// game-logic thread (the one that built the engine).
struct Outcomes {
  std::vector<bool> values;
  std::vector<double> times;
  bool allOnLogicThread = true;
  void Note(Engine& engine, bool value) {
    values.push_back(value);
    times.push_back(engine.Time().RealTime);
    allOnLogicThread = allOnLogicThread && engine.IsLogicThread();
  }
};

// The menu: takes the outcome in its timed sequence, clearing the purpose as the menu does.
class FakeMenu : public Component, public MainFreeCashReceiver {
 public:
  Outcomes seen;
  FakeMenu() {
    DefineSequence("FreeGoldRewardedOrNot", [this](const std::any& arg) { return Take(std::any_cast<bool>(arg)); });
  }

 private:
  Sequence Take(bool isrewarded) {
    seen.Note(GetEngine(), isrewarded);
    GameController::RewardedAdFor = "";
    co_return;
  }
};

class FakeDrive : public Component, public PlayFreeCashReceiver {
 public:
  Outcomes seen;
  void FreeGoldRewardedOrNot(bool isrewarded) override {
    seen.Note(GetEngine(), isrewarded);
    GameController::RewardedAdFor = "";
  }
};

struct AdsFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 32.0;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  std::unique_ptr<AutomationDriver> driver;

  AdsFixture() {
    GameController::ResetCrossSceneState();
    AdsSdkSettings settings;
    settings.LoadLatencySeconds = 0.25;
    settings.VideoSeconds = 5.0;
    SetAdsSdkSettings(settings);
    UrlOpener::SetLaunchEnabled(false);
    UrlOpener::ClearHistory();
    Android::SetCurrentActivity(nullptr);
    Android::DesktopActivity::Get().ClearStartedIntents();
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    runner = std::make_unique<HeadlessRunner>(*engine, clock, kFrame);
    NewDriver();
  }
  // The driver with the adverts' commands and, as the hosts give it, the preference store's.
  void NewDriver() {
    driver = std::make_unique<AutomationDriver>(*engine, *runner);
    RegisterAdsAutomation(*driver);
    driver->RegisterQuery("pref", [this](const AutomationDriver::Arguments& args) -> nlohmann::json {
      if (args.size() != 1 || !prefs->HasKey(args[0])) return {{"present", false}};
      return {{"present", true}, {"value", prefs->GetString(args[0])}};
    });
    driver->RegisterCommand("set-pref", "set-pref KEY string VALUE",
                            [this](const AutomationDriver::Arguments& args, std::ostream&) {
                              if (args.size() != 3 || args[1] != "string") return CommandResult::Failure("usage");
                              prefs->SetString(args[0], args[2]);
                              return CommandResult::Success();
                            });
  }
  // The next run of the app on the same preferences: new engine, fresh cross-scene state.
  void Relaunch() {
    driver.reset();
    runner.reset();
    engine.reset();
    GameController::ResetCrossSceneState();
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    runner = std::make_unique<HeadlessRunner>(*engine, clock, kFrame);
    NewDriver();
  }
  ~AdsFixture() override {
    driver.reset();
    runner.reset();
    engine.reset();
    SetAdsSdkSettings(AdsSdkSettings{});
    UrlOpener::ClearHistory();
  }

  // A manager as the first scene places it, with its ad unit and, optionally, a notice panel.
  AdsManager* PlaceManager(std::string unit = "unit-rewarded", ObjectHandle panel = {}) {
    Engine::BuildScope scope(*engine);
    auto* manager = engine->CreateObject("AdsManager")->AddComponent<AdsManager>();
    manager->RewardedVideoId = std::move(unit);
    manager->AdMayAppearPanel = panel;
    return manager;
  }
  FakeMenu* PlaceMenu() { return engine->CreateObject("GamePlayUIController")->AddComponent<FakeMenu>(); }
  FakeDrive* PlaceDrive() { return engine->CreateObject("PlayController")->AddComponent<FakeDrive>(); }

  bool Run(const std::string& line) { return RunScriptLine(*driver, line); }
  nlohmann::json Print(const std::string& what) { return PrintQuery(*driver, what); }
  nlohmann::json Requests() { return Print("ad-requests")["requests"]; }
  double Now() const { return engine->Time().RealTime; }
};

}  // namespace dm::test
