// A real small disk that fills up, then the same disk made read-only, under a save and a
// preference write: the files keep their old values, the player is told, and everything the game
// says it stored is there after a restart. The disk is a 256 KiB tmpfs mounted in a mount
// namespace of the test's own (inside a user namespace when not root), so no privilege is
// needed; where the system allows neither the test is skipped, and the fault-injection tests
// (progress_notice_test.cpp) still cover the same paths.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/progress_notice.h"
#include "platform/automation/automation_driver.h"
#include "platform/host/headless_runner.h"
#include "tests/core/game/game_fixture.h"
#include "tests/core/save/unprivileged.h"

namespace dm::test {
namespace {

constexpr int kSkipped = 77;

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  return bool(out << text) && bool(out.flush());
}

// Mounts a tmpfs of `size` at `at`, seen by this process only. "" when done, else why not.
std::string MountSmallDisk(const std::filesystem::path& at, const char* size) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (!WriteFile("/proc/self/setgroups", "deny") || !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into its namespace";
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return std::string("unshare: ") + std::strerror(errno);
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("private: ") + std::strerror(errno);
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
    return std::string("mount: ") + std::strerror(errno);
  return "";
}

bool Remount(const std::filesystem::path& at, bool readOnly) {
  return ::mount("none", at.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

// Takes every free byte of the disk.
void Fill(const std::filesystem::path& disk) {
  const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// One run of the game on the data folder: the welcome scene's services, as in a launch.
struct GameRun {
  std::unique_ptr<PreferenceStore> prefs;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;
  GameController* game = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
  std::unique_ptr<AutomationDriver> driver;

  explicit GameRun(const std::filesystem::path& data) {
    prefs = PreferenceStore::Open(data, nullptr);
    GameController::ResetCrossSceneState();
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    {
      Engine::BuildScope scope(*engine);
      game = engine->CreateObject("GameController")->AddComponent<GameController>();
      game->TotalCash = 500;
      ProgressNotice::Instance();
    }
    runner = std::make_unique<HeadlessRunner>(*engine, clock, 1.0 / 60.0);
    driver = std::make_unique<AutomationDriver>(*engine, *runner);
  }
  ~GameRun() {
    driver.reset();
    runner.reset();
    engine.reset();
  }
  // "" when every line passed, else what failed.
  std::string Script(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      std::ostringstream out;
      if (!driver->RunLine(line, out)) return line + ": " + out.str();
    }
    return "";
  }
  std::string Told(std::string_view notice) {
    return Script({"frames 1", "expect-active ProgressNotice/Badge",
                   "expect-text ProgressNotice/Banner/Text \"" + std::string(notice) + "\""});
  }
  std::int32_t SavedGold() {
    const auto saved = SaveFile::Load(GameController::SavePath(), nullptr);
    return saved ? saved->TotalCash : -1;
  }
};

#define REQUIRE(condition, ...)                        \
  do {                                                 \
    if (!(condition)) {                                \
      std::fprintf(stderr, __VA_ARGS__);               \
      std::fprintf(stderr, " (line %d)\n", __LINE__); \
      return 1;                                        \
    }                                                  \
  } while (false)

TEST(RealDiskTest, AFullAndThenReadOnlyDiskKeepsTheOldValuesAndSaysSo) {
  TempFolder folder{"dm_real_disk"};
  const std::filesystem::path disk = folder.path() / "disk";
  std::filesystem::create_directories(disk);
  const int result = RunInChild([&]() -> int {
    if (const std::string why = MountSmallDisk(disk, "256k"); !why.empty()) {
      std::fprintf(stderr, "no small disk here: %s\n", why.c_str());
      return kSkipped;
    }
    const std::filesystem::path data = disk / "data";
    Platform::SetPersistentDataPath(data);
    bool graphicsHigh = false;
    {
      GameRun run(data);
      run.game->SetTotalCash(700);
      REQUIRE(run.prefs->SetString("Graphics", "Medium"), "a set on a disk with room failed");
      REQUIRE(run.Script({"frames 1", "expect-inactive ProgressNotice/Badge"}).empty(), "a notice with nothing to say");

      Fill(disk);
      run.game->SetTotalCash(900);
      // A small set may still find room in the store's journal; if it says it stored the value,
      // the restart must find it. A large one cannot.
      graphicsHigh = run.prefs->SetString("Graphics", "High");
      REQUIRE(!run.prefs->SetString("PlayDate", std::string(128 * 1024, 'x')), "a set bigger than the disk said stored");
      REQUIRE(run.game->SaveStatus().WriteFailing && run.game->SaveStatus().WriteFailureDiskFull,
              "the save's holder does not know the disk is full");
      const std::string told = run.Told(kNoticeDiskFull);
      REQUIRE(told.empty(), "the player was not told of the full disk: %s", told.c_str());
      REQUIRE(run.SavedGold() == 700, "the save holds %d, not the 700 stored before the disk filled", run.SavedGold());
    }
    {
      GameRun restart(data);  // still full
      REQUIRE(restart.game->GetTotalCash() == 700, "restart on the full disk reads gold %d", restart.game->GetTotalCash());
      const std::string graphics = restart.prefs->GetString("Graphics");
      REQUIRE(graphics == (graphicsHigh ? "High" : "Medium"), "Graphics reads \"%s\" after a set that said %s",
              graphics.c_str(), graphicsHigh ? "stored" : "not stored");
      REQUIRE(restart.prefs->GetString("PlayDate").size() < 1000, "the refused value is in the store");
    }

    // The same disk with room again, but read-only: a run starts with what is there, says that
    // nothing will be saved, and stores nothing.
    std::filesystem::remove(disk / "filler");
    REQUIRE(Remount(disk, true), "cannot remount read-only: %s", std::strerror(errno));
    {
      GameRun run(data);
      REQUIRE(run.game->GetTotalCash() == 700, "a read-only disk reads gold %d", run.game->GetTotalCash());
      const std::string told = run.Told(kNoticeFolderUnwritable);
      REQUIRE(told.empty(), "the player was not told the folder cannot be written: %s", told.c_str());
      run.game->SetTotalCash(1000);
      run.prefs->SetString("Graphics", "Low");
      REQUIRE(run.game->SaveStatus().NotSaving() && run.prefs->Status().NotSaving(),
              "a store on a read-only disk is reported as saving");
      REQUIRE(run.Script({"frames 1", "expect-active ProgressNotice/Badge"}).empty(), "the badge went away");
    }
    REQUIRE(Remount(disk, false), "cannot remount writable: %s", std::strerror(errno));
    {
      GameRun restart(data);
      REQUIRE(restart.game->GetTotalCash() == 700, "after the read-only run the gold reads %d", restart.game->GetTotalCash());
      REQUIRE(restart.prefs->GetString("Graphics") == (graphicsHigh ? "High" : "Medium"), "Graphics changed on a read-only disk");
      // And saving works again.
      restart.game->SetTotalCash(1100);
      REQUIRE(restart.prefs->SetString("Graphics", "Low"), "a set on a writable disk failed");
      REQUIRE(restart.SavedGold() == 1100, "a store on a writable disk failed");
      REQUIRE(restart.Script({"frames 1", "expect-inactive ProgressNotice/Badge"}).empty(), "the badge stayed");
    }
    return 0;
  });
  if (result == kSkipped) GTEST_SKIP() << "this system gives no private mount (see the log)";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace dm::test
