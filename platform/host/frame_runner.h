#pragma once
// How the automation driver moves time: the headless host steps a simulated clock as fast as
// the CPU allows; the window host runs real frames (events, drawing, presenting).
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

}  // namespace dm
