// The one home of stb's PNG writer and reader implementations in the tests and benchmarks.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "tests/platform/render/gl_harness.h"

namespace dm::test {

bool WritePng(const std::string& path, const Image& image) {
  return stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4) != 0;
}

bool ReadPng(const std::string& path, Image* image) {
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  image->Width = width;
  image->Height = height;
  image->Rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace dm::test
