// The start-up flow in a real window under a virtual display: the title is drawn, the
// introduction's lines appear in order, and the continue button appears after the last line
// and answers a real pointer click.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

bool Bright(const unsigned char* p) { return p[0] > 225 && p[1] > 215 && p[2] > 195; }
bool Green(const unsigned char* p) { return p[1] > 130 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }

TEST(StartupWindow, TitleLinesInOrderAndTheButtonAnswersAPointer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the test command starts one";
  TempFolder work{"dm_window_flow"};
  const std::string command = "cd '" + work.path().string() + "' && '" DM_BINARY_DIR "/app/dunmarrow' --data-dir '" +
                              (work.path() / "data").string() + "' --size 1280x720 --script '" DM_SOURCE_DIR
                              "/tests/startup/scripts/window_flow.dms'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const ScreenPicture welcome(work.path() / "welcome.png");
  ASSERT_TRUE(welcome.Loaded());
  // The title's letters: light pixels across the top middle, not a blank frame.
  EXPECT_GT(welcome.Count(300, 90, 980, 210, Bright), 150);
  EXPECT_LT(welcome.Count(0, 0, 1280, 720, Bright), 20000);

  // Ink of the introduction grows line by line, downwards.
  auto ink = [](const ScreenPicture& p, float y0, float y1) { return p.Count(180, y0, 1100, y1, Bright); };
  const ScreenPicture intro1(work.path() / "intro1.png"), intro2(work.path() / "intro2.png"),
      intro3(work.path() / "intro3.png"), intro5(work.path() / "intro5.png");
  ASSERT_TRUE(intro1.Loaded() && intro2.Loaded() && intro3.Loaded() && intro5.Loaded());
  const int total1 = ink(intro1, 140, 530), total2 = ink(intro2, 140, 530), total3 = ink(intro3, 140, 530),
            total5 = ink(intro5, 140, 530);
  EXPECT_GT(total1, 20);
  EXPECT_GT(total2, total1 + 20);
  EXPECT_GT(total3, total2 + 20);
  EXPECT_GT(total5, total3 + 20);
  // The first line stays where it was while later ones are added below it.
  EXPECT_NEAR(ink(intro1, 140, 180), ink(intro5, 140, 180), 10);
  EXPECT_LT(ink(intro1, 190, 530), 5);

  // The continue button: absent after the last line, there three seconds later.
  const ScreenPicture button(work.path() / "button.png");
  ASSERT_TRUE(button.Loaded());
  EXPECT_LT(intro5.Count(500, 555, 780, 615, Green), 10);
  EXPECT_GT(button.Count(500, 555, 780, 615, Green), 500);

  // After the click: the loading panel with its bar, the introduction gone.
  const ScreenPicture loading(work.path() / "loading.png");
  ASSERT_TRUE(loading.Loaded());
  EXPECT_LT(loading.Count(500, 555, 780, 615, Green), 10);
}

}  // namespace
}  // namespace dm::test
