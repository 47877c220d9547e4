#pragma once
// A screenshot the game wrote, read back for pixel checks in the canvas's own units
// (1280 x 720, y down), so a check reads the same whatever size the window was.
#include <filesystem>
#include <vector>

namespace dm::test {

struct MeanColour {
  float R = 0, G = 0, B = 0;
  float Brightness() const { return (R + G + B) / 3.0f; }
};

class ScreenPicture {
 public:
  explicit ScreenPicture(const std::filesystem::path& file);
  bool Loaded() const { return !rgb_.empty(); }
  // The pixel under a canvas point, clamped to the picture.
  const unsigned char* At(float x, float y) const;
  // How many points of a canvas rect, sampled every two units, pass the test.
  template <class Test>
  int Count(float x0, float y0, float x1, float y1, Test&& test) const {
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2)
        if (test(At(x, y))) ++n;
    return n;
  }
  // The mean colour over a canvas rect, sampled the same way.
  MeanColour Over(float x0, float y0, float x1, float y1) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> rgb_;
};

}  // namespace dm::test
