#pragma once
// The window host: the game in a resizable SDL2 window with an OpenGL 3.3 core context,
// drawing the 3D view and the interface every frame, with mouse, touch, keyboard, game
// controller and tilt input. The same automation scripts as headless run here in real time,
// with extra commands for screenshots and real input events (window_commands.h).
//
// Keys the host keeps for itself: F11 and Alt+Enter toggle fullscreen, F12 saves a screenshot
// into the data folder.
#include <functional>

#include "platform/host/host_session.h"

namespace dm {

struct WindowOptions {
  // Stop running frames while the window is not focused (game and real time stand still).
  bool PauseWhenUnfocused = false;
  // Called once, right after the first frame was presented (start-up timing).
  std::function<void()> FirstFramePresented;
};

// Runs until the game quits, the window is closed, the script ends or options.RunSeconds
// passes. Returns the process exit code (the script's, or 2 when the window cannot open).
int RunWindowed(const HostOptions& options, const GameDescription& game, const WindowOptions& windowOptions = {});

}  // namespace dm
