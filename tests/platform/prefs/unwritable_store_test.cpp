// A data folder the game cannot write (read-only, full) or shares with other copies of itself:
// the game still starts with what the folder holds, a set that cannot be kept says so, and
// saving resumes as soon as the folder takes writes again.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/prefs/preference_store.h"
#include "tests/core/save/unprivileged.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

using test::LogCapture;
using test::TempFolder;
using namespace std::chrono_literals;

// Past the interval at which a store kept in memory looks at its file again.
constexpr auto kPastReopenInterval = 1100ms;

void StoreStartingValues(const std::filesystem::path& folder) {
  auto store = PreferenceStore::Open(folder, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetString("Graphics", "Low"));
  ASSERT_TRUE(store->SetFloat("MusicVolume", -15.0f));
}

std::string CheckSavedValues(const std::filesystem::path& folder, std::string_view graphics) {
  auto store = PreferenceStore::Open(folder, nullptr);
  if (!store || !store->Saved()) return "the store did not open from its file";
  if (store->GetString("Graphics") != graphics) return "Graphics is \"" + store->GetString("Graphics") + "\"";
  if (store->GetFloat("MusicVolume") != -15.0f) return "MusicVolume was lost";
  return "";
}

// The body of a child: what went wrong, or "" (then it exits 0).
int Report(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
  return problem.empty() ? 0 : 1;
}

// What a start-up on an unwritable folder must do, whichever way the folder refuses writes:
// open with the stored values, say once that progress will not be saved, keep changes for the
// run, and after `makeWritable` write them all to the file at the next set.
std::string StartUnwritableThenRecover(const std::filesystem::path& folder,
                                       const std::function<bool()>& makeWritable) {
  LogCapture log;
  std::string error;
  auto store = PreferenceStore::Open(folder, &error);
  if (!store) return "the store did not open: " + error;
  if (store->Saved()) return "the store claims to save into an unwritable folder";
  if (log.Count(Log::Level::Warning, "prefs", "progress will not be saved") != 1) return "the player was not told";
  if (store->GetString("Graphics") != "Low" || store->GetFloat("MusicVolume") != -15.0f)
    return "the stored values were not read";
  if (!store->SetString("Graphics", "High") || store->GetString("Graphics") != "High")
    return "a change was not kept for the run";
  if (!makeWritable()) return "the folder could not be made writable";
  std::this_thread::sleep_for(kPastReopenInterval);
  if (!store->SetInt("Day", 3)) return "a set failed once the folder was writable";
  if (!store->Saved()) return "saving did not resume";
  if (log.Count(Log::Level::Warning, "prefs", "can be written again") != 1) return "the player was not told it saves again";
  return "";
}

TEST(UnwritableStoreTest, AReadOnlyFolderStartsWithItsValuesAndSavesOnceWritable) {
  TempFolder folder("dm_prefs");
  StoreStartingValues(folder.path());
  // The unprivileged child must own the folder to give it its write permission back.
  if (::geteuid() == 0) {
    for (const auto& path : {folder.path(), folder / std::string(PreferenceStore::FileName)})
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  const int result = test::RunUnprivileged([&] {
    if (::chmod(folder.path().c_str(), 0555) != 0) return 2;
    return Report(StartUnwritableThenRecover(folder.path(), [&] { return ::chmod(folder.path().c_str(), 0755) == 0; }));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CheckSavedValues(folder.path(), "High"), "");
}

TEST(UnwritableStoreTest, AReadOnlyStoreFileStartsWithItsValuesAndSavesOnceWritable) {
  TempFolder folder("dm_prefs");
  StoreStartingValues(folder.path());
  const std::filesystem::path file = folder / std::string(PreferenceStore::FileName);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const int result = test::RunUnprivileged([&] {
    if (::chmod(file.c_str(), 0444) != 0) return 2;
    return Report(StartUnwritableThenRecover(folder.path(), [&] { return ::chmod(file.c_str(), 0644) == 0; }));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CheckSavedValues(folder.path(), "High"), "");
}

TEST(UnwritableStoreTest, AFullDiskAtStartStartsWithItsValuesAndSavesOnceThereIsRoom) {
  TempFolder folder("dm_prefs");
  StoreStartingValues(folder.path());
  const int result = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG: the disk is "full"
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;
    return Report(StartUnwritableThenRecover(folder.path(), [&] { return setrlimit(RLIMIT_FSIZE, &limit) == 0; }));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CheckSavedValues(folder.path(), "High"), "");
}

TEST(UnwritableStoreTest, AFullDiskOnAnEmptyFolderStillStarts) {
  TempFolder folder("dm_prefs");
  const int result = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit full{0, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;
    auto store = PreferenceStore::Open(folder.path(), nullptr);
    if (!store || store->Saved()) return Report("no in-memory store");
    return Report(store->SetString("Graphics", "Low") && store->GetString("Graphics") == "Low" ? "" : "no set");
  });
  EXPECT_EQ(result, 0);
}

// Another copy of the game (or a tool) holds the store's write lock.
class LockedStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    store = PreferenceStore::Open(folder.path(), nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("Graphics", "Low"));
    const std::string file = (folder / std::string(PreferenceStore::FileName)).string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void TearDown() override {
    if (lockHolder.joinable()) lockHolder.join();
    sqlite3_close(other);
  }
  void ReleaseLockAfter(std::chrono::milliseconds delay) {
    lockHolder = std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
  }

  TempFolder folder{"dm_prefs"};
  std::unique_ptr<PreferenceStore> store;
  sqlite3* other = nullptr;
  std::thread lockHolder;
};

TEST_F(LockedStoreTest, ASetThatNeverGetsTheLockFailsAndSaysSo) {
  LogCapture log;
  EXPECT_FALSE(store->SetString("Graphics", "High"));
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs", "could not store \"Graphics\" (database is locked)"), 1);
  EXPECT_EQ(store->GetString("Graphics"), "Low");
  ReleaseLockAfter(0ms);
}

TEST_F(LockedStoreTest, ASetWaitsOutALockHeldLongerThanTheBusyTimeout) {
  ReleaseLockAfter(400ms);
  EXPECT_TRUE(store->SetString("Graphics", "High"));
  EXPECT_EQ(store->GetString("Graphics"), "High");
}

// Two to four copies started at the same moment on one empty folder all open the store, write
// their first-run settings and keep them in the file.
TEST(ConcurrentLaunchTest, CopiesStartedTogetherOnAnEmptyFolderAllOpenAndSave) {
  for (int round = 0; round < 12; ++round) {
    TempFolder folder("dm_prefs");
    const int copies = 2 + round % 3;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        char start = 0;
        if (::read(go[0], &start, 1) != 0) ::_exit(3);  // every copy waits for the same moment
        std::string error;
        auto store = PreferenceStore::Open(folder.path(), &error);
        if (!store) {
          std::fprintf(stderr, "copy %d: %s\n", copy, error.c_str());
          ::_exit(1);
        }
        bool stored = store->Saved();
        for (const char* key : {"SteeringControl", "Graphics", "Shadows", "AntiAliasing", "CameraFar", "ControlSide"})
          if (!store->HasKey(key)) stored = store->SetString(key, "Yes") && stored;
        stored = store->SetInt("Copy" + std::to_string(copy), copy) && stored;
        ::_exit(stored ? 0 : 2);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // the end of the pipe starts them all
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ", status " << status;
    }
    auto store = PreferenceStore::Open(folder.path(), nullptr);
    ASSERT_NE(store, nullptr);
    for (int copy = 0; copy < copies; ++copy) EXPECT_EQ(store->GetInt("Copy" + std::to_string(copy)), copy);
    EXPECT_EQ(store->GetString("Graphics"), "Yes");
  }
}

}  // namespace
}  // namespace dm
