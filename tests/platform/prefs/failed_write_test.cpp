// A write the disk refuses is logged once and leaves the stored value as it was. The disk is made
// "full" with a file-size limit in a child process, which works even when the tests run as root
// (where read-only permissions would not stop a write).
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/prefs/preference_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

using test::LogCapture;
using test::TempFolder;

// Runs in the death-test child; returns what went wrong, or "".
std::string WriteIntoAFullDisk(const std::filesystem::path& folder) {
  signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the process
  auto store = PreferenceStore::Open(folder, nullptr);
  if (!store) return "the store did not open";
  store->SetString("PlayDate", "2024/05/01 17:03:09");
  store->SetFloat("MusicVolume", -15.0f);
  const rlimit limit{64 * 1024, 64 * 1024};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";

  LogCapture log;
  // A frame after frame of refused sets says so once, not once a frame.
  for (int frame = 0; frame < 20; ++frame) {
    if (store->SetString("PlayDate", std::string(2 * 1024 * 1024, 'x'))) return "a refused set reported success";
  }
  if (log.Count(Log::Level::Error, "prefs", "could not store \"PlayDate\"") != 1) return "not exactly one error was logged";
  if (log.lines().size() != 1) return "more than the one line was logged";
  if (store->GetString("PlayDate") != "2024/05/01 17:03:09") return "the old value was not kept";
  if (store->GetFloat("MusicVolume") != -15.0f) return "another key was disturbed";
  // A set that works ends the run of failures; the next failure is news again.
  if (!store->SetString("Graphics", "High")) return "a small set failed";
  store->SetString("PlayDate", std::string(2 * 1024 * 1024, 'x'));
  if (log.Count(Log::Level::Error, "prefs", "could not store \"PlayDate\"") != 2) return "a new failure was not logged";
  return "";
}

TEST(FailedWriteTest, KeepsThePreviousValueAndLogs) {
  TempFolder folder("dm_prefs");
  EXPECT_EXIT(
      {
        const std::string problem = WriteIntoAFullDisk(folder.path());
        std::fprintf(stderr, "%s\n", problem.c_str());
        _exit(problem.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  LogCapture log;
  std::string error;
  auto store = PreferenceStore::Open(folder.path(), &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetString("PlayDate"), "2024/05/01 17:03:09");
  EXPECT_EQ(store->GetFloat("MusicVolume"), -15.0f);
  EXPECT_EQ(store->GetString("Graphics"), "High");
  EXPECT_TRUE(log.lines().empty()) << "the store must not look damaged after a refused write";
}

}  // namespace
}  // namespace dm
