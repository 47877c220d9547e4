// A store file that cannot be read is moved aside, byte for byte, and a fresh store starts.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/prefs/preference_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> UnreadableFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("preferences.sqlite3.unreadable-")) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void ExecOrFail(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Ways a file can be unreadable as a store, each producing the damaged file's bytes.
struct Damage {
  const char* name;
  std::function<void(const fs::path& folder)> make;
};

void NotADatabase(const fs::path& folder) {
  WriteBytes(folder / "preferences.sqlite3", "Graphics=High\nMusicVolume=-40\n" + std::string(5000, '#'));
}

// A real store with a b-tree page overwritten, as a bad sector or a torn copy leaves it.
void CorruptPage(const fs::path& folder) {
  {
    auto store = PreferenceStore::Open(folder, nullptr);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 300; ++i) store->SetString("Key" + std::to_string(i), std::string(200, 'v'));
  }  // closing checkpoints everything into the main file
  const fs::path file = folder / "preferences.sqlite3";
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (size_t i = 2 * 4096; i < 2 * 4096 + 600; ++i) bytes[i] = char(0xA5);
  WriteBytes(file, bytes);
}

// Some other program's database that happens to use the name.
void ForeignTable(const fs::path& folder) {
  ExecOrFail(folder / "preferences.sqlite3", "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES('a', 'b');");
}

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
  TempFolder folder("dm_prefs");
  GetParam().make(folder.path());
  const std::string damaged = ReadBytes(folder.path() / "preferences.sqlite3");

  LogCapture log;
  std::string error;
  auto store = PreferenceStore::Open(folder.path(), &error);
  ASSERT_NE(store, nullptr) << error;

  const auto aside = UnreadableFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the player's old file must be kept as it was";
  EXPECT_EQ(log.Count(Log::Level::Warning, "prefs", "was unreadable"), 1);
  EXPECT_EQ(log.Count(Log::Level::Warning, "prefs", aside[0].filename().string()), 1)
      << "the warning names where the old file went";

  EXPECT_TRUE(store->All().empty());
  store->SetString("Graphics", "High");
  store.reset();
  auto reopened = PreferenceStore::Open(folder.path(), &error);
  ASSERT_NE(reopened, nullptr) << error;
  EXPECT_EQ(reopened->GetString("Graphics"), "High");
  EXPECT_EQ(UnreadableFiles(folder.path()).size(), 1u) << "a healthy store is left where it is";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabase", NotADatabase}, Damage{"CorruptPage", CorruptPage},
                                           Damage{"ForeignTable", ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStoreTest, EachDamagedFileKeepsItsOwnName) {
  TempFolder folder("dm_prefs");
  const fs::path file = folder.path() / "preferences.sqlite3";
  LogCapture log;
  for (const char* content : {"first damaged file", "second damaged file"}) {
    WriteBytes(file, std::string(content) + std::string(2000, '!'));
    ASSERT_NE(PreferenceStore::Open(folder.path(), nullptr), nullptr);
  }
  // Later names sort after earlier ones: a later second, or the same second with "-2".
  const auto aside = UnreadableFiles(folder.path());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_TRUE(ReadBytes(aside[0]).starts_with("first damaged file")) << aside[0];
  EXPECT_TRUE(ReadBytes(aside[1]).starts_with("second damaged file")) << aside[1];
}

}  // namespace
}  // namespace dm
