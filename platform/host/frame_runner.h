#pragma once
// How the automation driver moves time: the headless host steps a simulated clock as fast as
// the CPU allows; the window host runs real frames (events, drawing, presenting).
#include "platform/engine/engine.h"

namespace dm {

class FrameRunner {
 public:
  virtual ~FrameRunner() = default;
  // One frame of the host's loop.
  virtual void RunOneFrame() = 0;
  // Frames until `seconds` of the engine's real time have passed (at least one frame).
  virtual void RunFor(double seconds) = 0;
  // Whether the game asked to quit (the driver stops reading then).
  virtual bool QuitRequested() const = 0;
};

// What every runner's RunFor does: whole frames until the engine's real time reaches the
// target, or the game quits. A hair of slack keeps "advance 3" from running one frame too many
// through rounding.
inline void RunFramesFor(FrameRunner& runner, const Engine& engine, double seconds) {
  const double end = engine.Time().RealTime + seconds - 1e-9;
  do {
    runner.RunOneFrame();
  } while (engine.Time().RealTime < end && !runner.QuitRequested());
}

}  // namespace dm
