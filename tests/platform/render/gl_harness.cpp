#include "tests/platform/render/gl_harness.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

GlHarness::~GlHarness() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlHarness::Open(int width, int height, std::string* error, bool embedded) {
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
