/*
 * Checks that saves are stored and loaded intact, and that a save which cannot be used is kept.
 * Damaged files are moved aside so that a new one can be created, while files that cannot be
 * opened, read or moved stay in place and the result forbids creating another. The fixture gives
 * each test its own folder and save path and collects warnings from the log. Failures are brought
 * about with bad bytes, folder permissions or a ScopedFileFault, and a fixed clock value makes the
 * names of moved files predictable.
 */
#include "core/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/files/file_faults.h"
#include "tests/core/save/golden_saves.h"
#include "tests/core/save/byte_files.h"
#include "tests/support/temp_folder.h"
#include "tests/core/save/unprivileged.h"

namespace dm {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// 2026-12-22 23:15:00 UTC.
const std::chrono::system_clock::time_point kNow = std::chrono::sys_days{std::chrono::year{2026} / 12 / 22} + 23h + 15min;

// The log sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
// `folder` is declared before `file` because members are initialised in that order and the path is
// built from it.
class SaveFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](Log::Level level, std::string_view category, std::string_view message) {
      if (level == Log::Level::Warning) warnings.push_back(std::string(category) + ": " + std::string(message));
    });
  }
  void TearDown() override { Log::SetSink({}); }

  test::TempFolder folder;
  std::filesystem::path file = folder / "TruckGameData.Quarnvale";
  std::vector<std::string> warnings;
};

// Comparing with the hand-written bytes as well as loading the file catches an error that writer
// and reader share, which a round trip alone would miss.
TEST_F(SaveFileTest, StoresAndLoadsTheRecord) {
  const TruckGameData record{500, true, 3, 1, std::vector<bool>{true, false, false}};
  std::string error;
  ASSERT_TRUE(SaveFile::Store(file, record, &error)) << error;
  EXPECT_EQ(test::ReadBytes(file), test::GoldenWithArray());
  EXPECT_EQ(SaveFile::Load(file, &error), record) << error;
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, ReadableOrMissingFilesAreLeftWhereTheyAre) {
  // A missing file is no damage: there is no record, a new save must be created, and nothing was
  // recovered.
  SaveLoadResult missing = SaveFile::LoadOrRecover(file, kNow);
  EXPECT_FALSE(missing.record);
  EXPECT_TRUE(missing.mustCreate);
  EXPECT_FALSE(missing.recovered);

  test::WriteBytes(file, test::GoldenWithoutArray());
  SaveLoadResult loaded = SaveFile::LoadOrRecover(file, kNow);
  ASSERT_TRUE(loaded.record) << loaded.error;
  EXPECT_EQ(loaded.record->TotalCash, 250);
  EXPECT_FALSE(loaded.mustCreate);
  EXPECT_FALSE(loaded.recovered);
  // The save is the only name in the folder, so neither call left a moved copy behind.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"TruckGameData.Quarnvale"});
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, UnreadableFilesAreMovedAsideUnderDistinctNames) {
  const Bytes first{'j', 'u', 'n', 'k'};
  Bytes second = test::GoldenWithArray();
  // Drops the message end byte, so that everything up to the last array element is still intact.
  second.pop_back();

  test::WriteBytes(file, first);
  SaveLoadResult result = SaveFile::LoadOrRecover(file, kNow);
  EXPECT_FALSE(result.record);
  EXPECT_TRUE(result.mustCreate);
  EXPECT_TRUE(result.recovered);
  // The suffix is kNow in UTC, 2026-12-22 23:15:00, without separators between the digits.
  EXPECT_EQ(result.asidePath, folder / "TruckGameData.Quarnvale.unreadable-20261222T231500Z");
  EXPECT_EQ(test::ReadBytes(result.asidePath), first);
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("save: "), std::string::npos);
  EXPECT_NE(warnings[0].find("header record type"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(result.asidePath.string()), std::string::npos) << warnings[0];

  // The game starts anew, and that save too goes bad within the same second.
  ASSERT_TRUE(SaveFile::Store(file, TruckGameData{}));
  test::WriteBytes(file, second);
  // The same kNow gives a name that is already taken, so the second file gets "-2" and the first
  // keeps its bytes.
  result = SaveFile::LoadOrRecover(file, kNow);
  EXPECT_TRUE(result.recovered);
  EXPECT_EQ(result.asidePath, folder / "TruckGameData.Quarnvale.unreadable-20261222T231500Z-2");
  EXPECT_EQ(test::ReadBytes(result.asidePath), second);
  EXPECT_EQ(test::ReadBytes(folder / "TruckGameData.Quarnvale.unreadable-20261222T231500Z"), first);
  // The message is about the array length, not the message end: after the length only the element
  // type and three elements remain, with no byte left for the end record.
  EXPECT_NE(warnings.back().find("array length"), std::string::npos) << warnings.back();
}

TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  const Bytes junk{0x01, 0x02};
  test::WriteBytes(file, junk);
  ::chmod(folder.path().c_str(), 0555);
  // A folder without write permission refuses renames, but not to root, so the call has to run
  // without privileges. The checks are folded into one number, 0 for success, which is tested
  // outside.
  const int result = test::RunUnprivileged([&] {
    SaveLoadResult outcome = SaveFile::LoadOrRecover(file, kNow);
    // mustCreate has to be false here: true would tell the caller to write a new save over bytes
    // that could not be kept.
    return !outcome.record && !outcome.mustCreate && !outcome.recovered &&
                   outcome.error.find("cannot move") != std::string::npos
               ? 0
               : 1;
  });
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(test::ReadBytes(file), junk);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"TruckGameData.Quarnvale"});
}

TEST_F(SaveFileTest, AFailedStoreIsReportedAndLogged) {
  // A directory at the save's path cannot be replaced by a file, so the store fails whatever user
  // runs the test.
  std::filesystem::create_directory(file);
  std::string error;
  EXPECT_FALSE(SaveFile::Store(file, TruckGameData{}, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// A save that cannot be opened or read is not damaged: whatever the call's error, the file keeps
// every byte, nothing is moved aside and nothing may be written over it.
TEST_F(SaveFileTest, AFileThatCannotBeOpenedOrReadIsLeftExactlyAsItIs) {
  test::WriteBytes(file, test::GoldenWithArray());
  for (FileOperation operation : {FileOperation::Open, FileOperation::Read}) {
    for (int errorNumber : {EACCES, EPERM, EMFILE, ENFILE, EINTR, EIO, EAGAIN, ENOMEM}) {
      const std::string label = std::string(operation == FileOperation::Open ? "open: " : "read: ") +
                                std::strerror(errorNumber);
      // The fault lives for one pass of the loop, so each operation and error is tried on its own.
      // Unlike in the retry test, no failure count is given, and even the errors that are retried
      // there must end as failures here.
      ScopedFileFault fault({operation, errorNumber});
      const SaveLoadResult result = SaveFile::LoadOrRecover(file, kNow);
      EXPECT_FALSE(result.record) << label;
      // readFailed tells this outcome from damage: the contents were never judged, so the caller
      // gets neither a record nor leave to create one.
      EXPECT_TRUE(result.readFailed) << label;
      EXPECT_FALSE(result.mustCreate) << label;
      EXPECT_FALSE(result.recovered) << label;
      EXPECT_NE(result.error.find(std::strerror(errorNumber)), std::string::npos) << label << ": " << result.error;
      EXPECT_EQ(test::ReadBytes(file), test::GoldenWithArray()) << label;
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"TruckGameData.Quarnvale"}) << label;
    }
  }
  EXPECT_TRUE(warnings.empty());
}

// Errors that pass are tried again: an interrupted call at once, a full descriptor table or an
// I/O error a few times with a short wait; a refused permission is not (it will not pass).
TEST_F(SaveFileTest, ErrorsThatPassAreRetriedBriefly) {
  test::WriteBytes(file, test::GoldenWithArray());
  struct Case {
    FileOperation operation;
    int errorNumber;
    int failures;   // how many calls fail before one works
    bool loads;     // whether the retries reach the working call
  };
  // Three EIO failures still load and four do not, so four attempts are made in all. EINTR has to
  // survive at least eight failures. EACCES and EPERM fail only once, so a single retry would load
  // the file and break the expectation.
  const Case cases[] = {
      {FileOperation::Open, EINTR, 8, true},   {FileOperation::Read, EINTR, 8, true},
      {FileOperation::Open, EMFILE, 3, true},  {FileOperation::Open, ENFILE, 3, true},
      {FileOperation::Read, EIO, 3, true},     {FileOperation::Open, EIO, 4, false},
      {FileOperation::Open, EACCES, 1, false}, {FileOperation::Read, EPERM, 1, false},
  };
  for (const Case& c : cases) {
    const std::string label = std::strerror(c.errorNumber) + std::string(" x") + std::to_string(c.failures);
    ScopedFileFault fault({c.operation, c.errorNumber, c.failures});
    const SaveLoadResult result = SaveFile::LoadOrRecover(file, kNow);
    EXPECT_EQ(result.record.has_value(), c.loads) << label << ": " << result.error;
    EXPECT_EQ(result.readFailed, !c.loads) << label;
    // Each planned failure must have been met, which shows that the retries really ran into the
    // fault.
    EXPECT_EQ(fault.Injected(), c.failures) << label;
    EXPECT_EQ(test::ReadBytes(file), test::GoldenWithArray()) << label;
  }
}

TEST_F(SaveFileTest, SavingKeepsTheFilesPermissions) {
  for (mode_t mode : {0600, 0640, 0644}) {
    ASSERT_TRUE(SaveFile::Store(file, TruckGameData{}));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    // The second store is the one under test: it replaces a file whose mode was just set, and the
    // new file must take that mode over.
    ASSERT_TRUE(SaveFile::Store(file, TruckGameData{700, false, 0, 0, std::nullopt}));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(SaveFile::Load(file, nullptr)->TotalCash, 700);
  }
}

// A save that is a link to the real file elsewhere: the file is replaced, the link stays.
TEST_F(SaveFileTest, SavingFollowsASymbolicLinkToItsTarget) {
  std::filesystem::create_directory(folder / "real");
  const std::filesystem::path target = folder / "real" / "progress.bin";
  ASSERT_TRUE(SaveFile::Store(target, TruckGameData{}));
  // The link's text is relative, so it is resolved from the folder that holds the link, not from
  // the current folder.
  std::filesystem::create_symlink("real/progress.bin", file);
  ASSERT_TRUE(SaveFile::Store(file, TruckGameData{900, false, 0, 0, std::nullopt}));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(SaveFile::Load(target, nullptr)->TotalCash, 900);
  EXPECT_EQ(std::filesystem::directory_iterator(folder / "real")->path(), target);  // no leftovers

  // A loop of links is refused with a message, and changes nothing.
  const std::filesystem::path loop = folder / "loop";
  // The link names itself, which is the shortest loop.
  std::filesystem::create_symlink("loop", loop);
  std::string error;
  EXPECT_FALSE(SaveFile::Store(loop, TruckGameData{}, &error));
  EXPECT_NE(error.find("is a loop of symbolic links"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// The rename landed, only the folder's sync failed: the save is in place, and the warning says
// that, not that progress was not saved.
TEST_F(SaveFileTest, AFailedFolderSyncSaysTheSaveIsInPlace) {
  ScopedFileFault fault({FileOperation::SyncFolder, EIO});
  std::string error;
  // Store returns true although the sync failed, because the new file already has its final name
  // and can be loaded.
  EXPECT_TRUE(SaveFile::Store(file, TruckGameData{800, false, 0, 0, std::nullopt}, &error));
  EXPECT_EQ(SaveFile::Load(file, nullptr)->TotalCash, 800);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "save: progress saved, but the folder could not be synced: the new " + file.string() +
                             " is in place, but a power cut soon might lose it: cannot sync folder " +
                             folder.path().string() + ": Input/output error");
}

}  // namespace
}  // namespace dm
