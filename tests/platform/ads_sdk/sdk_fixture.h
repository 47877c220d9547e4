#pragma once
// A headless engine on a simulated clock with the automation driver, frames of 1/32 s (exact
// in binary, so times compare exactly), and the SDK's settings back at their defaults.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads_sdk/ads_sdk_automation.h"
#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/automation/automation_driver.h"
#include "platform/bridge/bridge_automation.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_runner.h"
#include "tests/support/script_lines.h"

namespace dm::test {

struct SdkFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 32.0;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  std::unique_ptr<AutomationDriver> driver;

  SdkFixture() {
    AdsSdkSettings settings;
    settings.LoadLatencySeconds = 0.25;
    settings.VideoSeconds = 5.0;
    SetAdsSdkSettings(settings);
    UrlOpener::SetLaunchEnabled(false);
    UrlOpener::ClearHistory();
    engine = std::make_unique<Engine>(clock);
    runner = std::make_unique<HeadlessRunner>(*engine, clock, kFrame);
    driver = std::make_unique<AutomationDriver>(*engine, *runner);
    RegisterAdsSdkAutomation(*driver);
    RegisterBridgeAutomation(*driver);
  }
  ~SdkFixture() override {
    driver.reset();
    runner.reset();
    engine.reset();
    SetAdsSdkSettings(AdsSdkSettings{});
  }

  // Runs one script line; a failure shows the driver's output.
  bool Run(const std::string& line) { return RunScriptLine(*driver, line); }
  nlohmann::json Print(const std::string& what) { return PrintQuery(*driver, what); }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    const nlohmann::json events = Print("ad-events");
    for (const auto& e : events["events"]) names.push_back(e["event"]);
    return names;
  }
  double Now() const { return engine->Time().RealTime; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->RunOneFrame();
  }
};

}  // namespace dm::test
