#include "tests/support/screen_picture.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace dm::test {

namespace {
constexpr float kCanvasWidth = 1280.0f, kCanvasHeight = 720.0f;
}

ScreenPicture::ScreenPicture(const std::filesystem::path& file) {
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
  if (!data) return;
  rgb_.assign(data, data + std::size_t(width_) * std::size_t(height_) * 3);
  stbi_image_free(data);
}

const unsigned char* ScreenPicture::At(float x, float y) const {
  const int px = std::clamp(int(x * float(width_) / kCanvasWidth), 0, width_ - 1);
  const int py = std::clamp(int(y * float(height_) / kCanvasHeight), 0, height_ - 1);
  return &rgb_[(std::size_t(py) * std::size_t(width_) + std::size_t(px)) * 3];
}

MeanColour ScreenPicture::Over(float x0, float y0, float x1, float y1) const {
  MeanColour m;
  int n = 0;
  for (float y = y0; y < y1; y += 2)
    for (float x = x0; x < x1; x += 2) {
      const unsigned char* p = At(x, y);
      m.R += p[0], m.G += p[1], m.B += p[2], ++n;
    }
  if (n) m.R /= float(n), m.G /= float(n), m.B /= float(n);
  return m;
}

}  // namespace dm::test
