#pragma once
// One frame of the window: input events, the engine's frame (which draws), present. It is
// also the automation's FrameRunner in the window, so scripts run real frames in real time.
#include <SDL.h>

#include "platform/host/frame_runner.h"
#include "platform/window/window_host.h"

namespace dm {

class Engine;
class GameDevices;
class PausableClock;
class SdlWindow;
class WindowInput;
class WindowRenderSystem;

class WindowRunner final : public FrameRunner {
 public:
  struct Parts {
    Engine& GameEngine;
    SdlWindow& Window;
    WindowInput& Input;
    WindowRenderSystem& Drawing;
    GameDevices& Devices;
    PausableClock& RealClock;
  };
  WindowRunner(const Parts& parts, const WindowOptions& options) : parts_(parts), options_(options) {}

  void RunOneFrame() override;
  void RunFor(double seconds) override;
  bool QuitRequested() const override;

 private:
  void Pump();
  void HandleEvent(const SDL_Event& event);
  // F11, Alt+Enter and F12; true when the key was one of them.
  bool Hotkey(const SDL_Event& event);
  void WaitWhileUnfocused();

  Parts parts_;
  WindowOptions options_;
  bool focused_ = true;
  long long framesPresented_ = 0;
  double lastPresent_ = -1.0;
};

}  // namespace dm
