#include "tests/platform/render/gl_harness.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

extern char** environ;

// Under LeakSanitizer: what the GL driver, X and SDL keep for the life of the process is not a
// leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n"
         "leak:libdbus\n";
}

namespace dm::test {

glm::ivec4 Image::At(int x, int y) const {
  x = std::clamp(x, 0, Width - 1);
  y = std::clamp(y, 0, Height - 1);
  const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

float Image::Luminance(int x, int y) const {
  const glm::ivec4 c = At(x, y);
  return 0.2126f * static_cast<float>(c.r) + 0.7152f * static_cast<float>(c.g) + 0.0722f * static_cast<float>(c.b);
}

float Image::MeanLuminance(int x, int y, int half) const {
  float sum = 0.0f;
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx, ++n) sum += Luminance(x + dx, y + dy);
  return sum / static_cast<float>(n);
}

// The video subsystem stays up until the process ends: shutting it down unloads the GL
// driver, and the driver's own small leaks could then not be told from ours by name.
GlHarness::~GlHarness() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

namespace {

// Without a display, the process starts its own Xvfb for its lifetime. -displayfd lets the
// server pick a free display number and report it, so parallel test processes never race for
// one. Without Xvfb installed, SDL's offscreen (EGL) driver is the fallback.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string writeFd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", writeFd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~PrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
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

ImageDifference Compare(const Image& a, const Image& b, int outlierStep) {
  ImageDifference d;
  if (a.Width != b.Width || a.Height != b.Height) {
    d.MeanAbsolute = 255.0;
    d.OutlierFraction = 1.0;
    return d;
  }
  long long sum = 0, outliers = 0;
  const std::size_t pixels = a.Rgba.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int diff = std::abs(static_cast<int>(a.Rgba[i * 4 + c]) - static_cast<int>(b.Rgba[i * 4 + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > outlierStep) ++outliers;
  }
  d.MeanAbsolute = static_cast<double>(sum) / static_cast<double>(pixels * 3);
  d.OutlierFraction = static_cast<double>(outliers) / static_cast<double>(pixels);
  return d;
}

}  // namespace dm::test
