// The menu in a real window under a virtual display: a new player walked from the title through
// every panel with real pointer clicks and taps, the same menu with the keyboard alone and with
// a game controller alone, and every panel pictured in a phone-shaped and a tablet-shaped window.
// The scripts check the state after every step; here the pictures are checked for what a player
// must see.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

bool Green(const unsigned char* p) { return p[1] > 130 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }
bool GoldInk(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }
bool Light(const unsigned char* p) { return p[0] > 220 && p[1] > 210 && p[2] > 190; }

// Runs the game in a window on one script; the pictures land in `work`.
int RunWindow(const TempFolder& work, const std::string& script, const std::string& options) {
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' " + options + " --script '" DM_SOURCE_DIR
                              "/tests/menu/scripts/" + script + "'";
  return std::system(command.c_str());
}

TEST(MenuWindow, ANewPlayerReachesTheMenuAndEveryPanelWithThePointer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_menu_walk"};
  ASSERT_EQ(RunWindow(work, "window_pointer_walk.dms", "--size 1280x720"), 0);

  const ScreenPicture main(work.path() / "main.png");
  ASSERT_TRUE(main.Loaded());
  // The green drive button on the left and the gold figure at the top right.
  EXPECT_GT(main.Count(40, 130, 420, 230, Green), 5000);
  EXPECT_GT(main.Count(880, 30, 1100, 110, GoldInk), 100);
  // The yard is drawn behind: the middle right is not one flat colour.
  const MeanColour sky = main.Over(700, 20, 840, 80), ground = main.Over(700, 600, 1000, 700);
  EXPECT_GT(std::abs(sky.Brightness() - ground.Brightness()), 15.0f);

  for (const char* picture : {"loading.png", "first_run.png", "reward.png", "garage.png", "garage_locked.png",
                              "not_enough_gold.png", "settings_display.png", "settings_control.png",
                              "settings_sound.png", "settings_privacy.png", "settings_about.png", "settings_reset.png",
                              "feedback.png", "location.png", "destination.png", "search.png", "found.png"}) {
    SCOPED_TRACE(picture);
    EXPECT_TRUE(ScreenPicture(work.path() / picture).Loaded());
  }
  // The job-found card's play button.
  const ScreenPicture found(work.path() / "found.png");
  EXPECT_GT(found.Count(500, 410, 780, 500, Green), 2000);
  // The loading screen's title.
  const ScreenPicture loading(work.path() / "loading.png");
  EXPECT_GT(loading.Count(200, 170, 1080, 270, Light), 1500);
}

TEST(MenuWindow, TheKeyboardAloneAndAGameControllerAloneGetAround) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder keys{"dm_menu_keys"}, pad{"dm_menu_pad"};
  EXPECT_EQ(RunWindow(keys, "window_keys_walk.dms", "--scene GamePlay --size 1280x720"), 0);
  EXPECT_EQ(RunWindow(pad, "window_pad_walk.dms", "--scene GamePlay --size 1280x720"), 0);
}

TEST(MenuWindow, EveryPanelIsPicturedInAPhoneAndATabletShapedWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  for (const char* size : {"1600x720", "960x720"}) {
    SCOPED_TRACE(size);
    TempFolder work{"dm_menu_panels"};
    ASSERT_EQ(RunWindow(work, "window_panels.dms", std::string("--scene GamePlay --size ") + size), 0);
    for (const char* picture : {"reward.png", "main.png", "settings_display.png", "settings_control.png", "garage.png",
                                "not_enough_gold.png", "feedback.png", "sky.png", "location.png", "destination.png",
                                "found.png", "changing.png"})
      EXPECT_TRUE(ScreenPicture(work.path() / picture).Loaded()) << picture;
  }
}

}  // namespace
}  // namespace dm::test
