/*
 * Checks what a preference store gives back for absent, overwritten, retyped and extreme values,
 * how it lists its keys, and which store counts as current. Tests about persistence use a
 * temporary folder and close the store before opening it again, so the second read comes from the
 * file; the others use in-memory stores. One test writes a row directly through SQLite to produce
 * data the store's own setters do not, and another blocks the folder to reach the unsaved
 * fallback.
 */
#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/engine/engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

using test::LogCapture;
using test::TempFolder;

// EXPECT is used because a fatal ASSERT can't return from a function with a result. The test
// therefore continues after a failure here, and callers must check for null before using the
// store.
std::unique_ptr<PreferenceStore> OpenOrFail(const std::filesystem::path& folder) {
  std::string error;
  auto store = PreferenceStore::Open(folder, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

TEST(PreferenceStoreTest, AbsentKeysReadAsDefaults) {
  TempFolder folder("dm_prefs");
  auto store = OpenOrFail(folder.path());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("Graphics"));
  EXPECT_EQ(store->GetString("Graphics"), "");
  EXPECT_EQ(store->GetInt("Day"), 0);
  // Compared as bits because -0.0f == 0.0f is true; the default has to be positive zero.
  EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("MusicVolume")), std::bit_cast<uint32_t>(0.0f));
  EXPECT_TRUE(store->All().empty());
  // Opening alone creates the file; nothing has been set at this point.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / PreferenceStore::FileName));
}

TEST(PreferenceStoreTest, KeysAreCaseSensitiveAndTheLastSetWins) {
  auto store = PreferenceStore::OpenInMemory();
  ASSERT_NE(store, nullptr);
  store->SetString("Graphics", "Low");
  store->SetString("Graphics", "High");
  EXPECT_TRUE(store->HasKey("Graphics"));
  EXPECT_FALSE(store->HasKey("graphics"));
  EXPECT_EQ(store->GetString("Graphics"), "High");
  EXPECT_EQ(store->GetString("graphics"), "");
}

TEST(PreferenceStoreTest, ASetWithAnotherTypeRetypesTheKey) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("Day", 3);
  store->SetFloat("Day", 2.5f);
  EXPECT_EQ(store->GetFloat("Day"), 2.5f);
  const auto all = store->All();
  // One entry shows that the float replaced the integer under the same key instead of being stored
  // beside it.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].Type(), PreferenceType::Float);
}

// Every value is read back in the session that wrote it and again after reopening the file.
class PreferenceRoundTripTest : public ::testing::Test {
 protected:
  // Runs write once and expect twice. The inner block destroys the first store before the folder
  // is opened again, so the second pass can't be answered from the first store's memory. The
  // traces tell which pass failed, since both run the same expectations.
  void ExpectEverywhere(const std::function<void(PreferenceStore&)>& write,
                        const std::function<void(PreferenceStore&)>& expect) {
    {
      auto store = OpenOrFail(folder_.path());
      ASSERT_NE(store, nullptr);
      write(*store);
      SCOPED_TRACE("same session");
      expect(*store);
    }
    auto reopened = OpenOrFail(folder_.path());
    ASSERT_NE(reopened, nullptr);
    SCOPED_TRACE("after reopening");
    expect(*reopened);
  }

  TempFolder folder_{"dm_prefs"};
};

TEST_F(PreferenceRoundTripTest, FloatsComeBackBitForBit) {
  // Includes both zeros, the smallest subnormals of each sign, the finite limits and both
  // infinities. A trip through short decimal text could round 0.1f or -0.3333333f, and one that
  // flushes subnormals would turn denorm_min and 1e-38f into zero.
  const float values[] = {0.0f, -0.0f, 1.0f, -15.0f, -40.0f, 0.1f, -0.3333333f, 1e-38f,
                          std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  auto key = [](size_t i) { return "Truck" + std::to_string(i) + "CurrentFuel"; };
  ExpectEverywhere(
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) store.SetFloat(key(i), values[i]);
      },
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) {
          // Bits are compared so that a lost sign on -0.0f fails the test; plain equality would
          // accept it.
          EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key(i))), std::bit_cast<uint32_t>(values[i]))
              << "value " << values[i];
        }
      });
}

TEST_F(PreferenceRoundTripTest, NanStaysNan) {
  ExpectEverywhere([](PreferenceStore& store) { store.SetFloat("Transparency", std::nanf("")); },
                   [](PreferenceStore& store) {
                     EXPECT_TRUE(store.HasKey("Transparency"));
                     // NaN compares unequal to everything, itself included, so only isnan can
                     // check it. The exact NaN bits are not required to survive.
                     EXPECT_TRUE(std::isnan(store.GetFloat("Transparency")));
                   });
}

TEST_F(PreferenceRoundTripTest, IntegersKeepTheirFullRange) {
  // The two limits would fail if values were narrowed or passed through a float, which can't hold
  // 2147483647 exactly.
  const int32_t values[] = {0, 1, -1, 42, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  ExpectEverywhere(
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) store.SetInt("Int" + std::to_string(i), values[i]);
      },
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(store.GetInt("Int" + std::to_string(i)), values[i]);
      });
}

TEST_F(PreferenceRoundTripTest, StringsKeepEveryByte) {
  // The explicit length 3 keeps the zero byte and the "b" after it; built from the literal alone,
  // the string would stop at "a". The escapes are multi-byte UTF-8, and the last value is large
  // enough to span many database pages.
  const std::string values[] = {"", "Yes", "400m", "2024/05/01 17:03:09", "Gel\xC3\xA4nde \xE2\x98\x80",
                                std::string("a\0b", 3), std::string(100000, 'x')};
  ExpectEverywhere(
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) store.SetString("Str" + std::to_string(i), values[i]);
      },
      [&](PreferenceStore& store) {
        for (size_t i = 0; i < std::size(values); ++i) {
          // An absent key also reads as "", so only HasKey proves that the empty string at index 0
          // was stored.
          EXPECT_TRUE(store.HasKey("Str" + std::to_string(i)));
          EXPECT_EQ(store.GetString("Str" + std::to_string(i)), values[i]) << "string " << i;
        }
      });
}

TEST_F(PreferenceRoundTripTest, AllListsEveryKeyWithItsTypeInKeyOrder) {
  ExpectEverywhere(
      [](PreferenceStore& store) {
        // Set out of key order on purpose: Weather, Day, MusicVolume must be listed as Day,
        // MusicVolume, Weather.
        store.SetString("Weather", "LightClouds");
        store.SetInt("Day", 4);
        store.SetFloat("MusicVolume", -15.0f);
      },
      [](PreferenceStore& store) {
        const auto all = store.All();
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].key, "Day");
        EXPECT_EQ(all[0].Type(), PreferenceType::Int);
        EXPECT_EQ(std::get<int32_t>(all[0].value), 4);
        EXPECT_EQ(all[1].key, "MusicVolume");
        EXPECT_EQ(PreferenceTypeName(all[1].Type()), "float");
        EXPECT_EQ(std::get<float>(all[1].value), -15.0f);
        EXPECT_EQ(all[2].key, "Weather");
        EXPECT_EQ(std::get<std::string>(all[2].value), "LightClouds");
      });
}

// A row no version of the store writes (a hand-edited file) is bad data, not a bad call: it
// reads as absent with a warning, in every build, and stays out of the listing.
TEST(PreferenceStoreTest, ARowOfUnknownTypeReadsAsAbsent) {
  TempFolder folder("dm_prefs");
  // The temporary store is destroyed at the end of this statement, so its connection is closed
  // before SQLite opens the file directly.
  PreferenceStore::Open(folder.path(), nullptr)->SetInt("Day", 2);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / PreferenceStore::FileName).c_str(), &db), SQLITE_OK);
  // The row has type 7 and a value of one zero byte.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('Odd', 7, x'00')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto store = OpenOrFail(folder.path());
  ASSERT_NE(store, nullptr);
  // HasKey still reports the row, while the typed getters fall back to their defaults.
  EXPECT_TRUE(store->HasKey("Odd"));
  EXPECT_EQ(store->GetString("Odd"), "");
  EXPECT_EQ(store->GetInt("Odd"), 0);
  const auto all = store->All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].key, "Day");
  // Two getters and a listing have run by now, yet the warning must appear exactly once.
  EXPECT_EQ(log.Count(Log::Level::Warning, "prefs", "unknown type 7"), 1);
}

TEST(PreferenceStoreTest, InMemoryStoresAreSeparate) {
  auto first = PreferenceStore::OpenInMemory();
  auto second = PreferenceStore::OpenInMemory();
  first->SetInt("Day", 1);
  EXPECT_FALSE(second->HasKey("Day"));
}

TEST(PreferenceStoreTest, CurrentIsTheStoreTheHostGaveTheEngineInUse) {
  auto store = PreferenceStore::OpenInMemory();
  auto other = PreferenceStore::OpenInMemory();
  SimulatedClock clock;
  Engine engine(clock);
  // Names no engine, so the store goes to the one in use, which is the only engine alive here.
  PreferenceStore::SetCurrent(store.get());
  EXPECT_EQ(&PreferenceStore::Current(), store.get());
  PreferenceStore::Current().SetString("Gdpr", "ShowRelevant");
  EXPECT_EQ(store->GetString("Gdpr"), "ShowRelevant");
  {
    Engine second(clock);  // in use while it lives, with a store of its own
    PreferenceStore::Give(second, other.get());
    EXPECT_EQ(&PreferenceStore::Current(), other.get());
    // Giving the second engine a store must leave the first engine's own store untouched.
    EXPECT_EQ(&PreferenceStore::Of(engine), store.get());
  }
  // With the second engine destroyed, the first is in use again and its store is current without
  // another call.
  EXPECT_EQ(&PreferenceStore::Current(), store.get());
  // Detaches the store while both it and the engine are still alive.
  PreferenceStore::SetCurrent(nullptr);
}

TEST(PreferenceStoreTest, AFolderThatCannotBeMadeStillGivesAStoreForTheRun) {
  TempFolder folder("dm_prefs");
  // A regular file stands where a parent folder is needed, so creating "prefs" beneath it fails
  // whatever permissions the tests run with.
  const auto blocker = folder.path() / "file";
  std::ofstream(blocker) << "not a folder";
  LogCapture log;
  std::string error;
  auto store = PreferenceStore::Open(blocker / "prefs", &error);
  ASSERT_NE(store, nullptr) << error;
  // Open still returns a usable store here, so Saved is how a caller learns that values won't
  // outlive the run. Sets report success and read back as usual.
  EXPECT_FALSE(store->Saved());
  EXPECT_EQ(log.Count(Log::Level::Warning, "prefs", "progress will not be saved: cannot create the folder"), 1);
  EXPECT_TRUE(store->SetString("Graphics", "High"));
  EXPECT_EQ(store->GetString("Graphics"), "High");
}

}  // namespace
}  // namespace dm
