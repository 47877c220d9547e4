#include "tests/support/gl_harness.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/window/gl_context_kind.h"
#include "tests/support/private_xvfb.h"

namespace dm::test {

// The video subsystem stays up until the process ends: shutting it down unloads the GL
// driver, and the driver's own small leaks could then not be told from ours by name.
GlHarness::~GlHarness() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

namespace {

// Without a display, the process starts its own Xvfb for its lifetime. Without Xvfb installed,
// SDL's offscreen (EGL) driver is the fallback.
class PrivateXServer {
 public:
  PrivateXServer() {
    std::string ignored;
    pid_ = StartPrivateXvfb("1280x720x24", &ignored);
  }
  ~PrivateXServer() { StopPrivateXvfb(pid_); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

 private:
  pid_t pid_ = -1;
};

void EnsureDisplay() {
  if (std::getenv("SDL_VIDEODRIVER")) return;
  if (!std::getenv("DISPLAY")) static PrivateXServer server;
  // Straight to X (or offscreen): probing for a Wayland compositor first only prints noise
  // and leaves the probe's allocations behind in an unloaded library.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11" : "offscreen");
}

}  // namespace

bool GlHarness::Open(int width, int height, std::string* error, bool embedded) {
  // DM_GL_CONTEXT=es puts every drawing test on ES, as the window host does for the game.
  embedded = ChooseGlContext(embedded) == GlContextKind::Embedded;
  EnsureDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no video (run under xvfb-run -a): ") + SDL_GetError();
    return false;
  }
  if (embedded) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  // What the window owner asks for: colour only; the renderer brings its own depth.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    *error = std::string("window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = std::string("GL context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(0);
  SDL_GL_GetDrawableSize(window_, &size_.x, &size_.y);
  return true;
}

namespace {
Image ReadBound(glm::ivec2 size) {
  Image image;
  image.Width = size.x;
  image.Height = size.y;
  image.Rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  std::vector<std::uint8_t> raw(image.Rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&raw[static_cast<std::size_t>(size.y - 1 - y) * row], row, &image.Rgba[static_cast<std::size_t>(y) * row]);
  for (std::size_t i = 3; i < image.Rgba.size(); i += 4) image.Rgba[i] = 255;  // the window's alpha is not ours
  return image;
}
}  // namespace

Image GlHarness::ReadFramebuffer() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return ReadBound(size_);
}

Image GlHarness::ReadTexture(unsigned texture, glm::ivec2 size) const {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  Image image = ReadBound(size);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return image;
}

void GlHarness::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace dm::test
