// The test drive in a real window under a virtual display: at noon a blue sky over lit ground
// round the truck; at night dark ground with the low beams' pool of light ahead of the truck.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {


TEST(TestDriveWindow, NoonShowsSkyAndLitGroundAndTheNightShowsTheHeadlights) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_test_drive_window"};
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' --size 1280x720 --scene TestDrive --script '" DM_SOURCE_DIR
                              "/tests/tools/test_drive/scripts/window_look.dms'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const ScreenPicture noon(work.path() / "noon.png");
  ASSERT_TRUE(noon.Loaded());
  // Sky right of the help text, ground left of the truck above the touch buttons.
  const MeanColour sky = noon.Over(1000, 20, 1270, 100);
  const MeanColour ground = noon.Over(120, 380, 460, 500);
  std::printf("noon sky %.0f %.0f %.0f, ground %.0f %.0f %.0f\n", sky.R, sky.G, sky.B, ground.R, ground.G, ground.B);
  EXPECT_GT(sky.B, sky.R + 30) << "a blue noon sky";
  EXPECT_GT(ground.Brightness(), 70) << "sunlit ground, not black";
  EXPECT_GT(ground.G, ground.B + 20) << "grass and dirt, not sky or fog";

  const ScreenPicture night(work.path() / "night.png");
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
