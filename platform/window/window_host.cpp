#include "platform/bridge/clipboard.h"
#include "platform/bridge/url_opener.h"
#include "platform/window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/render/frame_governor.h"
#include "platform/window/game_devices.h"
#include "platform/window/pausable_clock.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_commands.h"
#include "platform/window/window_input.h"
#include "platform/window/window_render_system.h"
#include "platform/window/window_runner.h"

namespace dm {
namespace {

// Where start-up time goes, for --verbose: the steps up to the first presented frame.
class StartupTimer {
 public:
  void Step(const char* name) {
    const auto now = std::chrono::steady_clock::now();
    line_ << (first_ ? "" : ", ") << name << " " << std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count() << " ms";
    first_ = false;
    last_ = now;
  }
  std::string Text() const { return line_.str(); }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::ostringstream line_;
  bool first_ = true;
};

// SDL_Init and SDL_Quit around the whole run, whichever way it ends.
struct SdlLibrary {
  bool Ok = false;
  SdlLibrary() {
    // Whether the screen may sleep is the game's call (Platform::SetScreenNeverSleeps), not
    // SDL's default of keeping it awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Fingers arrive as finger events only, the mouse as mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    Ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
  }
  ~SdlLibrary() { SDL_Quit(); }
};

}  // namespace

int RunWindowed(const HostOptions& options, const GameDescription& game, const WindowOptions& windowOptions) {
  StartupTimer startup;
  SdlLibrary sdl;
  if (!sdl.Ok) {
    std::cerr << "dunmarrow: cannot start SDL: " << SDL_GetError() << " (run with --headless where there is no display)\n";
    return 2;
  }
  SDL_SetHint(SDL_HINT_APP_NAME, game.Name.c_str());
  SdlWindow window;
  std::string error;
  if (!window.Open(game.Name, options.WindowWidth, options.WindowHeight, options.Fullscreen,
                   ChooseGlContext(options.Gles), &error)) {
    std::cerr << "dunmarrow: " << error << "\n";
    return 2;
  }
  startup.Step("window");
  PausableClock clock;
  std::unique_ptr<HostSession> session = HostSession::Create(options, clock, std::make_unique<SdlAudioBackend>(), &error);
  if (!session) {
    std::cerr << "dunmarrow: " << error << "\n";
    return 2;
  }
  Engine& engine = session->GetEngine();
  FrameGovernorSystem::Of(engine).SetDisplayInterval(window.RefreshInterval());
  startup.Step("session");
  auto drawing = std::make_unique<WindowRenderSystem>(engine, window);
  if (!drawing->Initialize(&error)) {
    std::cerr << "dunmarrow: cannot draw the interface: " << error << "\n";
    return 2;
  }
  startup.Step("renderers");
  WindowInput input(engine, window);
  drawing->SetFocus(&input.Focus());
  engine.AddSystem(drawing.get());
  GameDevices devices;
  devices.Open();

  Platform::ClearQuitRequest();
  // Links open in the player's browser and shared text goes to the desktop clipboard; headless
  // runs only record them.
  UrlOpener::SetLaunchEnabled(true);
  SetClipboardHandler([](std::string text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  Platform::SetScreenSleepHandler([](bool neverSleeps) {
    if (neverSleeps) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  });

  if (!session->StartGame(game)) {
    // The reason is logged; the objects and systems still go in order.
    session->Shutdown();
    engine.RemoveSystem(drawing.get());
    Platform::SetScreenSleepHandler({});
    return 2;
  }
  startup.Step("first scene");
  WindowOptions runOptions = windowOptions;
  runOptions.PauseWhenUnfocused = runOptions.PauseWhenUnfocused || options.PauseWhenUnfocused;
  runOptions.FirstFramePresented = [&startup, then = windowOptions.FirstFramePresented] {
    startup.Step("first frame");
    Log::Info("window", "start-up: " + startup.Text());
    if (then) then();
  };
  WindowRunner runner({engine, window, input, *drawing, devices, clock, session->Audio().Backend()}, runOptions);
  const int code = session->Run(runner, game, [&](AutomationDriver& driver) {
    RegisterWindowCommands(driver, {window, input, *drawing});
  });

  // Objects go while every system still exists; then the drawing, with its context still current.
  session->Shutdown();
  engine.RemoveSystem(drawing.get());
  drawing.reset();
  Platform::SetScreenSleepHandler({});
  SetClipboardHandler({});
  UrlOpener::SetLaunchEnabled(false);
  SDL_EnableScreenSaver();
  devices.Close();
  session.reset();
  window.Close();
  return code;
}

}  // namespace dm
