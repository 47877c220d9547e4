// Two engines on two threads, as a host with a background preview would run them: each one's
// waits are stamped and ended by its own clock, whatever the other does with its time.
#include <any>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace dm::test {
namespace {

// Starts one-second waits of game time and counts the ones that end.
struct Waiter : Component {
  int Finished = 0;
  Waiter() {
    DefineSequence("OneSecond", [this](const std::any&) { return OneSecond(); });
  }
  Sequence OneSecond() {
    co_await WaitSeconds(1.0);
    ++Finished;
  }
};

TEST(EngineThreads, AFastEngineOnAnotherThreadCannotHoldUpThisOnesWaits) {
  constexpr int kBatches = 300;
  constexpr int kPerBatch = 100;
  std::atomic<bool> stop{false};

  // The other engine runs its game clock a hundred times faster and keeps starting waits of
  // its own, so its clock is read and written all the while.
  std::thread other([&] {
    SimulatedClock clock;
    Engine engine(clock);
    engine.SetTimeScale(100.0);
    auto* waiter = engine.CreateObject("Fast")->AddComponent<Waiter>();
    while (!stop.load()) {
      waiter->StartSequence("OneSecond");
      clock.Advance(1.0 / 60.0);
      engine.RunFrame();
    }
  });

  SimulatedClock clock;
  Engine engine(clock);
  auto* waiter = engine.CreateObject("Steady")->AddComponent<Waiter>();
  for (int batch = 0; batch < kBatches; ++batch) {
    for (int i = 0; i < kPerBatch; ++i) waiter->StartSequence("OneSecond");
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  // Five seconds after the last start, every one-second wait is long over.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  stop = true;
  other.join();

  EXPECT_EQ(waiter->Finished, kBatches * kPerBatch);
  EXPECT_EQ(waiter->RunningSequenceCount("OneSecond"), 0);
}

}  // namespace
}  // namespace dm::test
