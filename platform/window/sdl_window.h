#pragma once
// The SDL window and its GL context: OpenGL 3.3 core (nothing beyond what GLES 3.0 offers is
// used), double-buffered with vsync, high-DPI aware (the drawable may have more pixels than the
// window has points).
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace dm {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // SDL's video subsystem must be initialised. false with a reason.
  bool Open(const std::string& title, int width, int height, bool fullscreen, std::string* error);
  void Close();

  void Swap() { SDL_GL_SwapWindow(window_); }
  void ToggleFullscreen();
  bool Fullscreen() const;
  void Resize(int width, int height);

  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // Drawable pixels per window point (2 on a doubled display).
  glm::vec2 PixelRatio() const;
  Uint32 Id() const { return SDL_GetWindowID(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace dm
