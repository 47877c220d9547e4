// Release behaviour of programmer errors. This suite links a copy of the store compiled with
// NDEBUG, whatever the build type, so the path a shipped game takes is the one tested.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/log_capture.h"

namespace dm {
namespace {

using test::LogCapture;

TEST(TypeMismatchReleaseTest, ReadsTheAbsentDefaultAndLogsOncePerKey) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetFloat("MusicVolume", -15.0f);
  store->SetString("Graphics", "High");
  store->SetInt("Day", 3);
  LogCapture log;

  EXPECT_EQ(store->GetInt("MusicVolume"), 0);
  EXPECT_EQ(store->GetString("MusicVolume"), "");
  EXPECT_EQ(store->GetInt("MusicVolume"), 0);
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs"), 1) << "one line per key, however often it is misread";
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs", "read it with GetFloat"), 1) << "the line says how to fix the call";

  EXPECT_EQ(store->GetFloat("Graphics"), 0.0f);
  EXPECT_EQ(store->GetString("Day"), "");
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs", "read it with GetString"), 1);
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs", "read it with GetInt"), 1);

  EXPECT_EQ(store->GetFloat("MusicVolume"), -15.0f) << "a misread changes nothing";
  EXPECT_TRUE(store->HasKey("MusicVolume"));
}

TEST(TypeMismatchReleaseTest, CurrentWithoutAStoreFallsBackToMemory) {
  LogCapture log;
  SimulatedClock clock;
  Engine engine(clock);
  {
    auto store = PreferenceStore::OpenInMemory();
    PreferenceStore::SetCurrent(store.get());
  }  // the host's store went away before its engine; Current must not dangle
  PreferenceStore& fallback = PreferenceStore::Current();
  fallback.SetString("Gdpr", "ShowRelevant");
  EXPECT_EQ(PreferenceStore::Current().GetString("Gdpr"), "ShowRelevant");
  EXPECT_EQ(log.Count(Log::Level::Error, "prefs", "no preference store was set"), 1);
}

}  // namespace
}  // namespace dm
