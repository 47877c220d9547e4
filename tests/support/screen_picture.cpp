/*
 * Loads a PNG as packed RGB and samples it by canvas coordinates, scaling them to the picture's
 * real size.
 */
#include "tests/support/screen_picture.h"

#include <algorithm>

#include "tests/support/image.h"

namespace dm::test {

namespace {
constexpr float kCanvasWidth = 1280.0f, kCanvasHeight = 720.0f;
}

ScreenPicture::ScreenPicture(const std::filesystem::path& file) {
  Image image;
  // A failed read leaves the pixels empty, which Loaded() reports; check it before sampling.
  if (!ReadPng(file.string(), &image)) return;
  width_ = image.Width;
  height_ = image.Height;
  rgb_.resize(std::size_t(width_) * std::size_t(height_) * 3);
  // The screenshot's alpha says nothing about what the player saw.
  for (std::size_t i = 0, pixels = rgb_.size() / 3; i < pixels; ++i)
    std::copy_n(&image.Rgba[i * 4], 3, &rgb_[i * 3]);
}

const unsigned char* ScreenPicture::At(float x, float y) const {
  // In a picture 1920 wide, x = 640 gives column 960, and x = 1280 gives 1920, clamped to 1919.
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
  // An empty rect takes no samples and keeps the mean at zero.
  if (n) m.R /= float(n), m.G /= float(n), m.B /= float(n);
  return m;
}

}  // namespace dm::test
