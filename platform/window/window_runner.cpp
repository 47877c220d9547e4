#include "platform/window/window_runner.h"

#include <chrono>

#include <epoxy/gl.h>
#include <thread>

#include "platform/audio/audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/render/frame_governor.h"
#include "platform/window/game_devices.h"
#include "platform/window/pausable_clock.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_render_system.h"

namespace dm {
namespace {
// Without vsync (a virtual display, a driver that ignores it) frames are held to this rate so
// that a menu does not spin a core.
constexpr double kShortestFrame = 1.0 / 240.0;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool WindowRunner::QuitRequested() const { return Platform::QuitRequested(); }

bool WindowRunner::Hotkey(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDL_Keysym& key = event.key.keysym;
  const bool altEnter = (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT);
  if (key.scancode != SDL_SCANCODE_F11 && key.scancode != SDL_SCANCODE_F12 && !altEnter) return false;
  if (event.type == SDL_KEYUP || event.key.repeat) return true;
  if (key.scancode == SDL_SCANCODE_F12) {
    const std::filesystem::path path = Platform::PersistentDataPath() / ScreenshotFileName();
    parts_.Drawing.RequestScreenshot(path, [path](bool ok, const std::string&) {
      if (ok) Log::Info("window", "screenshot saved to " + path.string());
    });
  } else {
    parts_.Window.ToggleFullscreen();
  }
  return true;
}

void WindowRunner::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    Platform::Quit();
    return;
  }
  // A phone says "will enter" first and may stop the process right after it: act on the first.
  if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND) background_ = true;
  if (event.type == SDL_APP_DIDENTERFOREGROUND) background_ = false;
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
      case SDL_WINDOWEVENT_CLOSE: Platform::Quit(); break;
      default: break;
    }
  }
  parts_.Devices.HandleEvent(event);
  if (Hotkey(event)) return;
  parts_.Input.HandleEvent(event);
}

void WindowRunner::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

bool WindowRunner::InBackground() const {
  return background_ || minimised_ || (options_.PauseWhenUnfocused && unfocused_);
}

void WindowRunner::EnterBackground() {
  // Progress and preferences are written the moment they change, so nothing is left to save
  // here; what a phone may end now is only the frame loop.
  Log::Info("window", "paused while the window is in the background");
  parts_.RealClock.SetPaused(true);
  parts_.Audio.SetPaused(true);
  parts_.Input.FocusLost();
  // Nobody is watching: the screen may sleep whatever the scene asked.
  SDL_EnableScreenSaver();
}

void WindowRunner::LeaveBackground() {
  Log::Info("window", "back in the foreground");
  if (Platform::ScreenNeverSleeps()) SDL_DisableScreenSaver();
  parts_.Audio.SetPaused(false);
  parts_.RealClock.SetPaused(false);
  // The stall is not game time: the next frame measures from here.
  lastPresent_ = -1.0;
}

void WindowRunner::WaitInBackground() {
  if (!InBackground() || QuitRequested()) return;
  EnterBackground();
  SDL_Event event;
  while (InBackground() && !QuitRequested())
    if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(event);
  LeaveBackground();
}

void WindowRunner::RunOneFrame() {
  parts_.Input.BeginFrame();
  Pump();
  WaitInBackground();
  const double workStart = SteadySeconds();
  parts_.GameEngine.RunFrame();
  if (FrameGovernorSystem* governor = FrameGovernorSystem::Find(parts_.GameEngine); governor && governor->Enabled()) {
    // Finished first, so that the busy time holds the drawing and not the wait for the display.
    glFinish();
    governor->ReportFrame(parts_.GameEngine.Time().RealDeltaTime, SteadySeconds() - workStart);
  }
  parts_.Window.Swap();
  ++framesPresented_;
  if (framesPresented_ == 1 && options_.FirstFramePresented) options_.FirstFramePresented();

  const double now = SteadySeconds();
  if (lastPresent_ >= 0.0 && now - lastPresent_ < kShortestFrame)
    std::this_thread::sleep_for(std::chrono::duration<double>(kShortestFrame - (now - lastPresent_)));
  lastPresent_ = SteadySeconds();
}

void WindowRunner::RunFor(double seconds) { RunFramesFor(*this, parts_.GameEngine, seconds); }

}  // namespace dm
