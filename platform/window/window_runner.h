#pragma once
// One frame of the window: input events, the engine's frame (which draws), present. It is
// also the automation's FrameRunner in the window, so scripts run real frames in real time.
#include <SDL.h>

#include "platform/host/frame_runner.h"
#include "platform/window/window_host.h"

namespace dm {

class AudioBackend;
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
    AudioBackend& Audio;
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
  // A phone's life cycle, and a desktop's minimise: while the app is in the background no
  // frame runs, game and real time stand still, the sound stops and the screen may sleep.
  bool InBackground() const;
  void WaitInBackground();
  void EnterBackground();
  void LeaveBackground();

  Parts parts_;
  WindowOptions options_;
  // Each reason to stand still is set and cleared by its own events.
  bool unfocused_ = false;   // counts only with PauseWhenUnfocused
  bool minimised_ = false;   // minimised or hidden
  bool background_ = false;  // the system sent the app to the background
  long long framesPresented_ = 0;
  double lastPresent_ = -1.0;
};

}  // namespace dm
