#pragma once
// The headless host's frames: the simulated clock moves one frame length, then the engine
// runs one frame, as fast as the CPU allows.
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/host/frame_runner.h"

namespace dm {

class HeadlessRunner final : public FrameRunner {
 public:
  HeadlessRunner(Engine& engine, SimulatedClock& clock, double frameSeconds)
      : engine_(engine), clock_(clock), frameSeconds_(frameSeconds) {}

  void RunOneFrame() override {
    clock_.Advance(frameSeconds_);
    engine_.RunFrame();
  }
  void RunFor(double seconds) override {
    // Whole frames until the engine's real time reaches the target; a hair of slack keeps
    // "advance 3" from running one frame too many through rounding.
    const double end = engine_.Time().RealTime + seconds - 1e-9;
    do {
      RunOneFrame();
    } while (engine_.Time().RealTime < end && !QuitRequested());
  }
  bool QuitRequested() const override { return Platform::QuitRequested(); }

 private:
  Engine& engine_;
  SimulatedClock& clock_;
  double frameSeconds_;
};

}  // namespace dm
