// The test drive in a real window under a virtual display: at noon a blue sky over lit ground
// round the truck; at night dark ground with the low beams' pool of light ahead of the truck.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

struct Mean {
  float R = 0, G = 0, B = 0;
  float Brightness() const { return (R + G + B) / 3.0f; }
};

struct Picture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
  explicit Picture(const std::filesystem::path& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &Width, &Height, &channels, 3);
    if (data) Rgb.assign(data, data + std::size_t(Width) * Height * 3), stbi_image_free(data);
  }
  bool Loaded() const { return !Rgb.empty(); }
  // The mean colour of a rect in canvas units (1280 x 720, y down).
  Mean Over(float x0, float y0, float x1, float y1) const {
    Mean m;
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        const int px = std::clamp(int(x * float(Width) / 1280.0f), 0, Width - 1);
        const int py = std::clamp(int(y * float(Height) / 720.0f), 0, Height - 1);
        const unsigned char* p = &Rgb[(std::size_t(py) * Width + px) * 3];
        m.R += p[0], m.G += p[1], m.B += p[2], ++n;
      }
    if (n) m.R /= float(n), m.G /= float(n), m.B /= float(n);
    return m;
  }
};

TEST(TestDriveWindow, NoonShowsSkyAndLitGroundAndTheNightShowsTheHeadlights) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_test_drive_window"};
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' --size 1280x720 --scene TestDrive --script '" DM_SOURCE_DIR
                              "/tests/tools/test_drive/scripts/window_look.dms'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const Picture noon(work.path() / "noon.png");
  ASSERT_TRUE(noon.Loaded());
  // Sky right of the help text, ground left of the truck above the touch buttons.
  const Mean sky = noon.Over(1000, 20, 1270, 100);
  const Mean ground = noon.Over(120, 380, 460, 500);
  std::printf("noon sky %.0f %.0f %.0f, ground %.0f %.0f %.0f\n", sky.R, sky.G, sky.B, ground.R, ground.G, ground.B);
  EXPECT_GT(sky.B, sky.R + 30) << "a blue noon sky";
  EXPECT_GT(ground.Brightness(), 70) << "sunlit ground, not black";
  EXPECT_GT(ground.G, ground.B + 20) << "grass and dirt, not sky or fog";

  const Picture night(work.path() / "night.png");
  ASSERT_TRUE(night.Loaded());
  // The track just ahead of the cab on either side, and the unlit ground off to the left.
  const float beams = 0.5f * (night.Over(470, 290, 550, 340).Brightness() + night.Over(730, 290, 810, 340).Brightness());
  const float dark = night.Over(120, 380, 460, 500).Brightness();
  std::printf("night beams %.0f, dark ground %.0f\n", beams, dark);
  EXPECT_LT(dark, ground.Brightness() * 0.5f) << "night is darker than noon";
  // Unlit, the track ahead is as dark as the rest (about the same figure); lit, twice that.
  EXPECT_GT(beams, dark * 1.5f + 5.0f) << "the low beams light the track ahead";
}

}  // namespace
}  // namespace dm::test
