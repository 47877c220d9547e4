/*
 * Checks file replacement, whole-file reading, no-overwrite moves and the clean-up of stale
 * temporary files against real files in a temporary folder. A failed write is provoked in two
 * ways: by real conditions such as permissions and a size limit, and by faults injected at a
 * chosen step. After a failure the tests compare both the target's bytes and the folder's full
 * list of names, so a lost old value and a leftover temporary file both show. Conditions that
 * would affect the whole test process, such as the size limit, are set up in a child whose result
 * comes back as an int.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_faults.h"
#include "tests/core/save/byte_files.h"
#include "tests/support/temp_folder.h"
#include "tests/core/save/unprivileged.h"

namespace dm {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Differs from the contents the failing writes try to store, so a target that was replaced after
// all cannot compare equal.
const Bytes kOld{'o', 'l', 'd'};

// The sizes go from 3 bytes to 5000 to none, so a replacement that kept a tail of the longer
// content would fail the last read.
TEST(AtomicFile, WritesAndReplacesLeavingNothingElse) {
  test::TempFolder folder;
  const auto file = folder / "save.bin";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, kOld, &error)) << error;
  const Bytes bigger(5000, 0x5A);
  ASSERT_TRUE(WriteFileAtomically(file, bigger, &error)) << error;
  EXPECT_EQ(test::ReadBytes(file), bigger);
  ASSERT_TRUE(WriteFileAtomically(file, {}, &error)) << error;
  EXPECT_EQ(ReadWholeFile(file, &error), Bytes{});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.bin"});
}

// Each failure is set up around an existing old file (or a folder in its place) and must
// leave the folder exactly as it was: old content, no temporary file.
TEST(AtomicFile, FailedWriteLeavesTheOldFileIntact) {
  const struct {
    const char* name;
    std::function<int(const std::filesystem::path& file)> attempt;  // 0 = refused as it should be
  } cases[] = {
      {"target is a folder",
       [](const std::filesystem::path& file) {
         // The folder has to be removed again before returning, because the loop below accepts no
         // name but save.bin.
         std::filesystem::path folder = file.parent_path() / "taken";
         std::filesystem::create_directory(folder);
         std::string error;
         const bool written = WriteFileAtomically(folder, kOld, &error);
         const bool ok = !written && error.find("taken") != std::string::npos &&
                         std::filesystem::is_directory(folder);
         std::filesystem::remove(folder);
         return ok ? 0 : 1;
       }},
      {"folder does not exist",
       [](const std::filesystem::path& file) {
         std::string error;
         // The missing parent must not be created either: a new "nowhere" would appear in the
         // loop's list of names.
         return !WriteFileAtomically(file.parent_path() / "nowhere" / "save.bin", kOld, &error) &&
                        error.find("nowhere") != std::string::npos
                    ? 0
                    : 1;
       }},
      {"folder not writable",
       [](const std::filesystem::path& file) {
         ::chmod(file.parent_path().c_str(), 0555);
         // Permission bits do not bind root, so the attempt itself runs unprivileged. The mode is
         // put back afterwards, since a folder without write permission does not let its entries
         // be removed.
         const int result = test::RunUnprivileged([&] {
           std::string error;
           return !WriteFileAtomically(file, Bytes(100, 1), &error) &&
                          error.find("temporary file") != std::string::npos
                      ? 0
                      : 1;
         });
         ::chmod(file.parent_path().c_str(), 0755);
         return result;
       }},
      {"disk full halfway through the write",
       [](const std::filesystem::path& file) {
         return test::RunInChild([&] {
           ::signal(SIGXFSZ, SIG_IGN);
           // The first 1000 of the 5000 bytes fit, and writing past them fails with EFBIG. SIGXFSZ
           // is ignored because its default action would end the child before the error could be
           // seen. The limit holds for a whole process and so stays in the child.
           const rlimit limit{1000, 1000};
           ::setrlimit(RLIMIT_FSIZE, &limit);
           std::string error;
           return !WriteFileAtomically(file, Bytes(5000, 1), &error) &&
                          error.find("cannot write the temporary file") != std::string::npos
                      ? 0
                      : 1;
         });
       }},
  };
  for (const auto& failure : cases) {
    test::TempFolder folder;
    const auto file = folder / "save.bin";
    test::WriteBytes(file, kOld);
    EXPECT_EQ(failure.attempt(file), 0) << failure.name;
    EXPECT_EQ(test::ReadBytes(file), kOld) << failure.name;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.bin"}) << failure.name;
  }
}

TEST(AtomicFile, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  test::TempFolder folder;
  std::string error;
  bool missing = false;

  EXPECT_FALSE(ReadWholeFile(folder / "absent", &error, &missing));
  EXPECT_TRUE(missing);

  test::WriteBytes(folder / "empty", {});
  // An empty file gives a result holding no bytes, which is not the same as the empty result of a
  // failed read.
  EXPECT_EQ(ReadWholeFile(folder / "empty", &error, &missing), Bytes{});

  test::WriteBytes(folder / "ten", Bytes(10, 7));
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
  EXPECT_EQ(ReadWholeFile(folder / "ten", &error, &missing, 10), Bytes(10, 7));
  EXPECT_FALSE(ReadWholeFile(folder / "ten", &error, &missing, 9));
  // The absent file above set this to true, so a false here also shows that a later call resets
  // it.
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find("larger than the limit of 9 bytes"), std::string::npos) << error;

  EXPECT_FALSE(ReadWholeFile(folder.path(), &error, &missing));
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;

  // Opening a pipe with no writer would hang a plain open for reading.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(ReadWholeFile(folder / "pipe", &error, &missing));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// Past the first few pages the buffer grows; the limit still holds to the byte, and no limit at
// all (the largest size) reads everything rather than stopping at the first page.
TEST(AtomicFile, ReadsFilesOfManyPagesUpToTheLimitOrWithout) {
  test::TempFolder folder;
  Bytes content(5 * 4096 + 123);
  // i * 131 repeats every 256 bytes, which would make all pages alike. Adding i / 4096 shifts each
  // page: bytes 0, 4096 and 8192 become 0, 1 and 2, so a repeated or swapped page is noticed.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = std::uint8_t(i * 131 + i / 4096);
  test::WriteBytes(folder / "big", content);
  std::string error;
  // Starts as true so that the false expected below must come from the call.
  bool missing = true;

  // With SIZE_MAX, adding one to the limit would wrap to zero.
  EXPECT_EQ(ReadWholeFile(folder / "big", &error, &missing, SIZE_MAX), content) << error;
  EXPECT_FALSE(missing);
  EXPECT_EQ(ReadWholeFile(folder / "big", &error, &missing, content.size()), content) << error;
  EXPECT_FALSE(ReadWholeFile(folder / "big", &error, &missing, content.size() - 1));
  EXPECT_NE(error.find("larger than the limit of " + std::to_string(content.size() - 1) + " bytes"),
            std::string::npos)
      << error;
}

TEST(AtomicFile, MoveNeverReplacesAnExistingName) {
  test::TempFolder folder;
  test::WriteBytes(folder / "a", {'a'});
  test::WriteBytes(folder / "b", {'b'});
  std::string error;
  EXPECT_EQ(MoveWithoutReplacing(folder / "a", folder / "b", &error), MoveResult::TargetExists);
  EXPECT_EQ(test::ReadBytes(folder / "a"), Bytes{'a'});
  EXPECT_EQ(test::ReadBytes(folder / "b"), Bytes{'b'});
  EXPECT_EQ(MoveWithoutReplacing(folder / "a", folder / "c", &error), MoveResult::Moved) << error;
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"b", "c"}));
  // "a" became "c" in the move before, so the source is gone; that is Failed, not TargetExists.
  EXPECT_EQ(MoveWithoutReplacing(folder / "a", folder / "d", &error), MoveResult::Failed);
  EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
}

// Every step before the rename, failing for any reason, leaves the old file and no temporary.
TEST(AtomicFile, AnInjectedFailureAtEachStepLeavesTheOldFile) {
  test::TempFolder folder;
  const auto file = folder / "save.bin";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, kOld, &error)) << error;
  // All twelve combinations share one folder, so each starts from what the one before left.
  for (FileOperation step : {FileOperation::CreateTemporary, FileOperation::Write, FileOperation::Sync,
                             FileOperation::Rename}) {
    for (int errorNumber : {ENOSPC, EIO, EDQUOT}) {
      ScopedFileFault fault({step, errorNumber});
      // Set to true beforehand, so the call itself has to report that nothing was replaced.
      bool replaced = true;
      EXPECT_FALSE(WriteFileAtomically(file, Bytes(100, 1), &error, &replaced));
      EXPECT_FALSE(replaced);
      // Proves that the write reached the chosen step and met the fault exactly once.
      EXPECT_EQ(fault.Injected(), 1) << int(step);
      // The message must carry the injected error, not one from a call made while cleaning up.
      EXPECT_NE(error.find(std::strerror(errorNumber)), std::string::npos) << error;
      EXPECT_EQ(test::ReadBytes(file), kOld) << error;
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.bin"}) << error;
    }
  }
}

// Only temporary files of this naming whose writing process is gone are removed.
TEST(AtomicFile, StaleTemporaryFilesOfGoneWritersAreRemoved) {
  test::TempFolder folder;
  const auto file = folder / "save.bin";
  ASSERT_TRUE(WriteFileAtomically(file, kOld, nullptr));
  // A child that has exited and been waited for gives a process number whose owner is gone.
  // Without the wait it would remain a zombie, and its number would still count as in use.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  // A name is a dot, the target's name, ".tmp-", the writer's process number, a dash and a number
  // of one or more digits.
  const std::vector<std::string> removed = {".save.bin.tmp-" + dead + "-1", ".save.bin.tmp-" + dead + "-17"};
  const std::vector<std::string> kept = {
      ".save.bin.tmp-" + alive + "-3",  // this process may be writing it
      ".save.bin.tmp-1-3",              // a live process of another program
      ".save.bin.tmp-" + dead,          // not our naming
      ".save.bin.tmp-" + dead + "-x",
      ".other.bin.tmp-" + dead + "-1",
      "save.bin.tmp-" + dead + "-1",
  };
  for (const auto& name : removed) test::WriteBytes(folder / name, kOld);
  for (const auto& name : kept) test::WriteBytes(folder / name, kOld);
  EXPECT_EQ(RemoveStaleTemporaryFiles(file), int(removed.size()));
  // The names are compared in order, so the expected list is sorted after the target is added.
  std::vector<std::string> expected = kept;
  expected.push_back("save.bin");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  EXPECT_EQ(test::ReadBytes(file), kOld);
}

}  // namespace
}  // namespace dm
