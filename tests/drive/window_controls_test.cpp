// The on-screen driving controls in a real window under a virtual display, worked with real
// touch events: the script checks what the truck is told at every step; here the pictures are
// checked for what the player must see.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

bool Bright(const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }

TEST(DriveWindow, ThreeFingersDriveWithEveryControlSchemeOnBothSides) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_drive_touch"};
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' --size 960x540 --script '" DM_SOURCE_DIR
                              "/tests/drive/scripts/window_touch_controls.dms'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* picture : {"three_fingers.png", "wheel_right.png", "arrows_right.png", "tilt_right.png", "help.png"}) {
    SCOPED_TRACE(picture);
    EXPECT_TRUE(ScreenPicture(work.path() / picture).Loaded());
  }
  // At transparency 0.3 the white pedal plates let the road through: no patch of plain white
  // where the gas pedal stands (lower right, the steering being on the left; the window is 960 x 540).
  const ScreenPicture held(work.path() / "three_fingers.png");
  EXPECT_LT(held.Count(832, 397, 900, 517, Bright), 120);
}

}  // namespace
}  // namespace dm::test
