#include "platform/window/window_runner.h"

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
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
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) Platform::Quit();
  }
  parts_.Devices.HandleEvent(event);
  if (Hotkey(event)) return;
  parts_.Input.HandleEvent(event);
}

void WindowRunner::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WindowRunner::WaitWhileUnfocused() {
  if (!options_.PauseWhenUnfocused || focused_ || QuitRequested()) return;
  Log::Info("window", "paused while the window is in the background");
  parts_.RealClock.SetPaused(true);
  SDL_Event event;
  while (!focused_ && !QuitRequested())
    if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(event);
  parts_.RealClock.SetPaused(false);
}

void WindowRunner::RunOneFrame() {
  parts_.Input.BeginFrame();
  Pump();
  WaitWhileUnfocused();
  parts_.GameEngine.RunFrame();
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
