// The drive's world in a real window: the yard's gravel and the grass beyond it show a grain
// (the ground's detail map), not flat paint, under a blue sky; the river at a ford shows as
// water between sandy banks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

// How much neighbouring pixels of a rect differ in brightness: flat paint is near 0.
float Grain(const ScreenPicture& picture, float x0, float y0, float x1, float y1) {
  double sum = 0.0;
  int n = 0;
  for (float y = y0; y < y1; y += 1.0f)
    for (float x = x0; x < x1; x += 1.0f) {
      const unsigned char* a = picture.At(x, y);
      const unsigned char* b = picture.At(x + 1.0f, y);
      sum += std::abs((a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2])) / 3.0;
      ++n;
    }
  return n ? float(sum / n) : 0.0f;
}

TEST(WorldPreviewWindow, TheGroundHasGrainAndTheFordShowsWater) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_world_preview_window"};
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' --size 1280x720 --scene WorldPreview --script '" DM_SOURCE_DIR
                              "/tests/tools/test_drive/scripts/world_preview_look.dms'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const ScreenPicture yard(work.path() / "yard.png");
  ASSERT_TRUE(yard.Loaded());
  const MeanColour sky = yard.Over(1000, 20, 1270, 100);
  EXPECT_GT(sky.B, sky.R + 30) << "a blue noon sky";
  // The gravel right of the truck, between the touch buttons and the truck's shadow.
  const float gravel = Grain(yard, 780, 560, 940, 690);
  std::printf("yard grain %.2f\n", gravel);
  EXPECT_GT(gravel, 2.0f) << "gravel with pebbles, not a flat colour";

  const ScreenPicture ford(work.path() / "ford.png");
  ASSERT_TRUE(ford.Loaded());
  // Somewhere ahead the river crosses the road: water is bluer than the grass and the sand.
  const int water = ford.Count(0, 220, 1280, 470, [](const unsigned char* p) { return p[2] > p[0] + 10 && p[2] + 5 > p[1]; });
  std::printf("water points %d\n", water);
  EXPECT_GT(water, 500) << "the river's surface is seen across the road";
}

}  // namespace
}  // namespace dm::test
