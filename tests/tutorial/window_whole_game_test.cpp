// The whole game in a real window under a virtual display, every button pressed with the
// mouse: two launches on one brand-new data folder (window_whole_game.dms, then
// window_whole_game_again.dms). The scripts check the game's state; here the pictures are
// checked for what the player sees at the turns of the way.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

bool Green(const unsigned char* p) { return p[1] > 130 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }
bool Gold(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 140; }
bool Dark(const unsigned char* p) { return p[0] + p[1] + p[2] < 160; }

TEST(WholeGameWindow, FromTheFirstWelcomeToTheSecondLaunchsMenu) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_window_whole_game"};
  const std::string data = (work.path() / "data").string();
  for (const char* script : {"window_whole_game.dms", "window_whole_game_again.dms"}) {
    const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                                data + "' --size 1280x720 --script '" DM_SOURCE_DIR "/tests/tutorial/scripts/" + script + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Every instruction page: its card across the top with a gold title and the green NEXT.
  for (int page = 1; page <= 12; ++page) {
    SCOPED_TRACE(page);
    const ScreenPicture picture(work.path() / ("page" + std::to_string(page) + ".png"));
    ASSERT_TRUE(picture.Loaded());
    const float x = page == 12 ? -100.0f : 0.0f;
    EXPECT_GT(picture.Count(340 + x, 40, 940 + x, 280, Dark), 12000);
    EXPECT_GT(picture.Count(525 + x, 45, 955 + x, 88, Gold), 40);
    EXPECT_GT(picture.Count(775 + x, 222, 935 + x, 276, Green), 1200);
  }
  // The closing panel's LET'S GO in the middle.
  const ScreenPicture letsGo(work.path() / "letsgo.png");
  ASSERT_TRUE(letsGo.Loaded());
  EXPECT_GT(letsGo.Count(490, 470, 790, 530, Green), 3500);

  // The menu after the delivery and on the next launch: the same gold on show.
  const ScreenPicture menu(work.path() / "menu.png"), again(work.path() / "menu_again.png");
  ASSERT_TRUE(menu.Loaded() && again.Loaded());
  const int goldInk = menu.Count(955, 40, 1080, 95, Gold);
  EXPECT_GT(goldInk, 60);
  EXPECT_NEAR(again.Count(955, 40, 1080, 95, Gold), goldInk, 10);
}

}  // namespace
}  // namespace dm::test
