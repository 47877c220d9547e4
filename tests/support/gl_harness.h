#pragma once
// A small hidden SDL window with a GL context for drawing tests and the benchmarks, and images
// read back from the default framebuffer. With no DISPLAY the process starts a private Xvfb
// (Mesa's llvmpipe draws); run under xvfb-run, or on a desktop, it uses that display.
#include <string>

#include <glm/glm.hpp>

#include "tests/support/image.h"

struct SDL_Window;

namespace dm::test {

class GlHarness {
 public:
  GlHarness() = default;
  ~GlHarness();
  GlHarness(const GlHarness&) = delete;
  GlHarness& operator=(const GlHarness&) = delete;

  // embedded: an OpenGL ES 3.0 context instead of desktop 3.3 core.
  bool Open(int width, int height, std::string* error, bool embedded = false);
  glm::ivec2 Size() const { return size_; }
  // The default framebuffer's colour (after the renderer has resolved into it).
  Image ReadFramebuffer() const;
  // The pixels of a GL texture (a render texture), rows top to bottom.
  Image ReadTexture(unsigned texture, glm::ivec2 size) const;
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  glm::ivec2 size_{0};
};

}  // namespace dm::test
