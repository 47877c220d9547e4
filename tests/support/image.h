#pragma once
// An RGBA picture read back from GL or from a PNG file, and how far two pictures differ.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm::test {

struct Image {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows top to bottom

  glm::ivec4 At(int x, int y) const;  // x right, y down
  float Luminance(int x, int y) const;
  // Mean luminance of a square of pixels around (x, y).
  float MeanLuminance(int x, int y, int half) const;
};

// PNG files, RGBA.
bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image* image);

struct ImageDifference {
  double MeanAbsolute = 0.0;     // per channel, 0..255
  double OutlierFraction = 0.0;  // pixels with any channel off by more than the outlier step
};
ImageDifference Compare(const Image& a, const Image& b, int outlierStep = 24);

}  // namespace dm::test
