// What the player sees when progress cannot reach the disk: the banner's words, the badge for as
// long as nothing is saved, one banner for a failure repeated every frame, and the save's bytes
// untouched. Driven through the automation driver, as a script would check the screen.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <sstream>
#include <thread>

#include "core/progress_notice.h"
#include "platform/automation/automation_driver.h"
#include "platform/files/file_faults.h"
#include "platform/host/headless_runner.h"
#include "tests/core/game/game_fixture.h"
#include "tests/core/save/byte_files.h"
#include "tests/core/save/unprivileged.h"

namespace dm::test {
namespace {

constexpr const char* kBanner = "ProgressNotice/Banner";
constexpr const char* kBannerText = "ProgressNotice/Banner/Text";
constexpr const char* kBadge = "ProgressNotice/Badge";

struct ProgressNoticeTest : GameFixture {
  std::unique_ptr<HeadlessRunner> runner;
  std::unique_ptr<AutomationDriver> driver;

  // The welcome scene's services as a launch brings them: the save's holder, then the notice.
  GameController* Start(int startingGold = 500) {
    GameController* controller = nullptr;
    {
      Engine::BuildScope scope(*engine);
      controller = engine->CreateObject("GameController")->AddComponent<GameController>();
      controller->TotalCash = startingGold;
      ProgressNotice::Instance();
    }
    runner = std::make_unique<HeadlessRunner>(*engine, clock, 1.0 / 60.0);
    driver = std::make_unique<AutomationDriver>(*engine, *runner);
    return controller;
  }
  // A new run on the same data; the driver and its runner go with the engine they drive.
  void Relaunch() {
    driver.reset();
    runner.reset();
    Launch();
  }
  // Runs script lines; "" when all passed, else the driver's error line.
  std::string Script(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      std::ostringstream out;
      if (!driver->RunLine(line, out)) return out.str();
    }
    return "";
  }
  static std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
  int TimesTold(std::string_view text) {
    const auto& told = ProgressNotice::Instance()->Told();
    return int(std::count(told.begin(), told.end(), text));
  }
};

TEST_F(ProgressNoticeTest, NothingToSayShowsNothing) {
  Start()->SetTotalCash(700);
  EXPECT_EQ(Script({"advance 1", std::string("expect-inactive ") + kBanner, std::string("expect-inactive ") + kBadge}), "");
  EXPECT_TRUE(ProgressNotice::Instance()->Told().empty());
}

// A save that cannot be opened (another user's, a full descriptor table, a failing disk): the
// player is told once, sees the badge while no read works, and the file keeps every byte.
TEST_F(ProgressNoticeTest, AnUnreadableSaveIsToldOnceAndLeftAsItWas) {
  for (const int errorNumber : {EACCES, EMFILE, EIO}) {
    SCOPED_TRACE(errorNumber);
    Start()->SetTotalCash(1234);
    const std::vector<std::uint8_t> before = ReadBytes(GameController::SavePath());
    Relaunch();
    {
      ScopedFileFault fault({FileOperation::Open, errorNumber, -1, "TruckGameData"});
      GameController* controller = Start(500);
      EXPECT_EQ(Script({std::string("expect-active ") + kBanner,
                        std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeUnreadable),
                        std::string("expect-active ") + kBadge}),
                "");
      for (int frame = 0; frame < 30; ++frame) {
        controller->SetTotalCash(9);
        ASSERT_EQ(Script({"frames 1"}), "");
      }
      EXPECT_EQ(TimesTold(kNoticeUnreadable), 1);
      EXPECT_EQ(Script({"advance 6", std::string("expect-inactive ") + kBanner, std::string("expect-active ") + kBadge}),
                "");
    }
    EXPECT_EQ(ReadBytes(GameController::SavePath()), before);
    // The next read that works puts the badge away and says so.
    EXPECT_EQ(GameController::Instance()->GetTotalCash(), 1234);
    EXPECT_EQ(Script({"frames 1", std::string("expect-inactive ") + kBadge,
                      std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeSavingAgain)}),
              "");
    Relaunch();
  }
}

// A disk that stays full while the game goes on changing progress: one banner, not one a frame,
// and the badge until a change is stored again.
TEST_F(ProgressNoticeTest, AFullDiskIsToldOnceForRepeatedFailures) {
  GameController* controller = Start();
  controller->SetTotalCash(800);
  const std::vector<std::uint8_t> before = ReadBytes(GameController::SavePath());
  {
    ScopedFileFault fault({FileOperation::Write, ENOSPC, -1, "TruckGameData"});
    for (int frame = 0; frame < 8 * 60; ++frame) {
      controller->SetTotalCash(900 + frame);
      ASSERT_EQ(Script({"frames 1"}), "");
      if (frame == 0) {
        EXPECT_EQ(Script({std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeDiskFull),
                          std::string("expect-active ") + kBadge}),
                  "");
      }
    }
    EXPECT_EQ(Script({std::string("expect-inactive ") + kBanner, std::string("expect-active ") + kBadge}), "");
    EXPECT_EQ(ProgressNotice::Instance()->Told(), std::vector<std::string>{std::string(kNoticeDiskFull)});
  }
  EXPECT_EQ(ReadBytes(GameController::SavePath()), before);
  controller->SetTotalCash(950);
  EXPECT_EQ(Script({"frames 1", std::string("expect-inactive ") + kBadge,
                    std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeSavingAgain)}),
            "");
}

// The preference store on a disk that fills up during the run (a file-size limit in a child,
// which binds root too): the same one banner.
TEST_F(ProgressNoticeTest, AFullDiskUnderThePreferenceStoreIsToldOnce) {
  Start();
  const int result = RunInChild([&]() -> int {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    for (int frame = 0; frame < 20; ++frame) {
      if (prefs->SetString("PlayDate", std::string(256 * 1024, 'x'))) return 3;
      if (!Script({"frames 1"}).empty()) return 4;
    }
    const std::string seen = Script({std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeDiskFull),
                                     std::string("expect-active ") + kBadge});
    if (!seen.empty()) return std::fprintf(stderr, "%s", seen.c_str()), 5;
    if (TimesTold(kNoticeDiskFull) != 1) return 6;
    if (!prefs->SetString("Graphics", "High")) return 7;
    return Script({"frames 1", std::string("expect-inactive ") + kBadge}).empty() ? 0 : 8;
  });
  EXPECT_EQ(result, 0);
}

// A data folder the game may not write: told at once, the badge while it lasts, and both gone
// once the folder takes writes again and a setting is written.
TEST_F(ProgressNoticeTest, AReadOnlyFolderShowsTheBadgeUntilASettingIsSavedAgain) {
  Start();  // the first launch writes the save and the first-run settings
  driver.reset();
  runner.reset();
  engine.reset();
  prefs.reset();
  if (::geteuid() == 0) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
  }
  const int result = RunUnprivileged([&]() -> int {
    if (::chmod(folder.path().c_str(), 0555) != 0) return 2;
    Relaunch();
    if (prefs->Saved()) return 3;
    Start();
    const std::string told = Script({std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeFolderUnwritable),
                                     std::string("expect-active ") + kBadge, "advance 7",
                                     std::string("expect-inactive ") + kBanner, std::string("expect-active ") + kBadge});
    if (!told.empty()) return std::fprintf(stderr, "%s", told.c_str()), 4;
    if (::chmod(folder.path().c_str(), 0755) != 0) return 5;
    // The store looks at its file again at most once a second, on a set.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    if (!prefs->SetString("Graphics", "High")) return 6;
    const std::string cleared = Script({"frames 1", std::string("expect-inactive ") + kBadge,
                                        std::string("expect-text ") + kBannerText + " " + Quoted(kNoticeSavingAgain)});
    if (!cleared.empty()) return std::fprintf(stderr, "%s", cleared.c_str()), 7;
    return TimesTold(kNoticeFolderUnwritable) == 1 ? 0 : 8;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace dm::test
