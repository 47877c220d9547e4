#pragma once
// A small hidden SDL window with a GL context for drawing tests and the benchmark, and images
// read back from the default framebuffer. With no DISPLAY the process starts a private Xvfb
// (Mesa's llvmpipe draws); run under xvfb-run, or on a desktop, it uses that display.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace dm::test {

struct Image {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows top to bottom

  glm::ivec4 At(int x, int y) const;  // x right, y down
  float Luminance(int x, int y) const;
  // Mean luminance of a square of pixels around (x, y).
  float MeanLuminance(int x, int y, int half) const;
};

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

// PNG files through stb (render_png.cpp).
bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image* image);

struct ImageDifference {
  double MeanAbsolute = 0.0;     // per channel, 0..255
  double OutlierFraction = 0.0;  // pixels with any channel off by more than the outlier step
};
ImageDifference Compare(const Image& a, const Image& b, int outlierStep = 24);

}  // namespace dm::test
