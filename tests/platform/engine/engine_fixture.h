#pragma once
// A headless engine on a simulated clock, and a component that records its callbacks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm::test {

struct EngineFixture : ::testing::Test {
  SimulatedClock clock;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
  std::vector<std::string> logLines;
  std::vector<std::string> journal;  // outlives the engine, which records into it while shutting down

  EngineFixture() {
    Log::SetSink([this](Log::Level, std::string_view category, std::string_view message) {
      logLines.push_back("[" + std::string(category) + "] " + std::string(message));
    });
  }
  ~EngineFixture() override {
    engine.reset();
    Log::SetSink({});
  }
  // One frame of `seconds` real time.
  void Frame(double seconds = 1.0 / 60.0) {
    clock.Advance(seconds);
    engine->RunFrame();
  }
  void RunFor(double seconds, double step = 1.0 / 60.0) {
    const double end = engine->Time().RealTime + seconds - 1e-9;
    while (engine->Time().RealTime < end) Frame(step);
  }
};

// Appends "<name>.<Callback>" to a shared journal for every lifecycle call.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  void OnFrame() override { Note("Frame"); }
  void OnAfterFrame() override { Note("AfterFrame"); }
  void OnPhysicsStep() override { Note("PhysicsStep"); }
  void OnDestroy() override { Note("Destroy"); }

 private:
  void Note(const char* what) { journal_.push_back(name_ + "." + what); }
  std::vector<std::string>& journal_;
  std::string name_;
};

}  // namespace dm::test
