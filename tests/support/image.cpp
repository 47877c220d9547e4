// The one home of stb's PNG writer and reader implementations in the tests and benchmarks.
#include "tests/support/image.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace dm::test {

// Coordinates outside the picture take the nearest edge pixel: in a 4x3 image, At(-2, 5) reads (0,
// 2), which starts at byte (2 * 4 + 0) * 4 = 32. The image needs at least one pixel, or the clamp
// bounds cross.
glm::ivec4 Image::At(int x, int y) const {
  x = std::clamp(x, 0, Width - 1);
  y = std::clamp(y, 0, Height - 1);
  const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

float Image::Luminance(int x, int y) const {
  const glm::ivec4 c = At(x, y);
  // The weights add up to 1, so the result stays within 0..255; alpha plays no part.
  return 0.2126f * static_cast<float>(c.r) + 0.7152f * static_cast<float>(c.g) + 0.0722f * static_cast<float>(c.b);
}

// A half of 1 averages 3x3 = 9 samples, and 0 just one. Near a border, At repeats edge pixels,
// which then weigh more. A negative half would leave n at zero.
float Image::MeanLuminance(int x, int y, int half) const {
  float sum = 0.0f;
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx, ++n) sum += Luminance(x + dx, y + dy);
  return sum / static_cast<float>(n);
}

bool WritePng(const std::string& path, const Image& image) {
  return stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4) != 0;
}

bool ReadPng(const std::string& path, Image* image) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds, so the size below uses 4 and not
  // channels. On failure the caller's image is left untouched.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  image->Width = width;
  image->Height = height;
  image->Rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

ImageDifference Compare(const Image& a, const Image& b, int outlierStep) {
  ImageDifference d;
  // Pictures of different sizes get the largest possible difference instead of a pixel comparison.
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
    // A pixel counts once, by its worst colour channel: differences of 10, 30 and 0 add 40 to the
    // sum and, at step 24, one outlier. Exactly 24 is not one.
    if (worst > outlierStep) ++outliers;
  }
  d.MeanAbsolute = static_cast<double>(sum) / static_cast<double>(pixels * 3);
  d.OutlierFraction = static_cast<double>(outliers) / static_cast<double>(pixels);
  return d;
}

}  // namespace dm::test
