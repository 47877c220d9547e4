#include "core/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/log.h"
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

TEST_F(SaveFileTest, StoresAndLoadsTheRecord) {
  const TruckGameData record{500, true, 3, 1, std::vector<bool>{true, false, false}};
  std::string error;
  ASSERT_TRUE(SaveFile::Store(file, record, &error)) << error;
  EXPECT_EQ(test::ReadBytes(file), test::GoldenWithArray());
  EXPECT_EQ(SaveFile::Load(file, &error), record) << error;
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, ReadableOrMissingFilesAreLeftWhereTheyAre) {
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
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"TruckGameData.Quarnvale"});
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, UnreadableFilesAreMovedAsideUnderDistinctNames) {
  const Bytes first{'j', 'u', 'n', 'k'};
  Bytes second = test::GoldenWithArray();
  second.pop_back();

  test::WriteBytes(file, first);
  SaveLoadResult result = SaveFile::LoadOrRecover(file, kNow);
  EXPECT_FALSE(result.record);
  EXPECT_TRUE(result.mustCreate);
  EXPECT_TRUE(result.recovered);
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
  result = SaveFile::LoadOrRecover(file, kNow);
  EXPECT_TRUE(result.recovered);
  EXPECT_EQ(result.asidePath, folder / "TruckGameData.Quarnvale.unreadable-20261222T231500Z-2");
  EXPECT_EQ(test::ReadBytes(result.asidePath), second);
  EXPECT_EQ(test::ReadBytes(folder / "TruckGameData.Quarnvale.unreadable-20261222T231500Z"), first);
  EXPECT_NE(warnings.back().find("array length"), std::string::npos) << warnings.back();
}

TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  const Bytes junk{0x01, 0x02};
  test::WriteBytes(file, junk);
  ::chmod(folder.path().c_str(), 0555);
  const int result = test::RunUnprivileged([&] {
    SaveLoadResult outcome = SaveFile::LoadOrRecover(file, kNow);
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
  std::filesystem::create_directory(file);
  std::string error;
  EXPECT_FALSE(SaveFile::Store(file, TruckGameData{}, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace dm
