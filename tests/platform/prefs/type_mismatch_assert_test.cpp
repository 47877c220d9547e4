// Debug behaviour of programmer errors. This suite links a copy of the store compiled without
// NDEBUG, whatever the build type, so the asserts are there to be hit.
#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"

namespace dm {
namespace {

TEST(TypeMismatchAssertTest, ReadingWithTheWrongGetterSaysWhichToUse) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetFloat("MusicVolume", -15.0f);
  store->SetInt("Day", 2);
  EXPECT_DEATH(store->GetInt("MusicVolume"), "\"MusicVolume\" holds float values but was read with GetInt; read it with GetFloat");
  EXPECT_DEATH(store->GetString("Day"), "read it with GetInt");
}

TEST(TypeMismatchAssertTest, CurrentBeforeTheHostSetAStoreSaysHowToFixIt) {
  PreferenceStore::SetCurrent(nullptr);
  EXPECT_DEATH(PreferenceStore::Current(), "SetCurrent");
}

TEST(TypeMismatchAssertTest, CorrectReadsPass) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetFloat("MusicVolume", -15.0f);
  EXPECT_EQ(store->GetFloat("MusicVolume"), -15.0f);
  EXPECT_EQ(store->GetInt("Absent"), 0) << "an absent key is no mismatch";
}

}  // namespace
}  // namespace dm
