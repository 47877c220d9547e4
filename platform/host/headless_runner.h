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
  void RunFor(double seconds) override { RunFramesFor(*this, engine_, seconds); }
  bool QuitRequested() const override { return Platform::QuitRequested(); }

 private:
  Engine& engine_;
  SimulatedClock& clock_;
  double frameSeconds_;
};

}  // namespace dm
