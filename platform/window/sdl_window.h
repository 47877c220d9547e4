#pragma once
// The SDL window and its GL context: OpenGL 3.3 core or OpenGL ES 3.0 (the renderer uses
// nothing beyond what ES 3.0 offers), double-buffered with vsync, high-DPI aware (the drawable
// may have more pixels than the window has points).
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/engine/thread_time.h"
#include "platform/window/gl_context_kind.h"

namespace dm {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // SDL's video subsystem must be initialised. A desktop context that cannot be had falls
  // back to ES. false with a reason.
  bool Open(const std::string& title, int width, int height, bool fullscreen, GlContextKind kind,
            std::string* error);
  void Close();

  void Swap() {
    const double start = ThreadMilliseconds();
    SDL_GL_SwapWindow(window_);
    swapMs_ = ThreadMilliseconds() - start;
  }
  // This thread's CPU time in the last swap: with a software GL driver, finishing and copying
  // out the frame, the display's work and not the game's.
  double SwapMilliseconds() const { return swapMs_; }
  void ToggleFullscreen();
  bool Fullscreen() const;
  void Resize(int width, int height);

  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // Drawable pixels per window point (2 on a doubled display).
  glm::vec2 PixelRatio() const;
  Uint32 Id() const { return SDL_GetWindowID(window_); }
  // Seconds between the display's refreshes (1/60 where the display does not say).
  double RefreshInterval() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60.0;
    return 1.0 / mode.refresh_rate;
  }
  Uint32 Flags() const { return SDL_GetWindowFlags(window_); }
  // The kind of context the window got.
  GlContextKind ContextKind() const { return kind_; }

 private:
  bool OpenAs(const std::string& title, int width, int height, bool fullscreen, GlContextKind kind,
              std::string* error);

  SDL_Window* window_ = nullptr;
  double swapMs_ = 0.0;
  GlContextKind kind_ = GlContextKind::Desktop;
  SDL_GLContext context_ = nullptr;
};

}  // namespace dm
