/*
 * Checks the quality levels and the individual overrides laid over them, all through static calls
 * on the settings. Choosing a level rewrites the fields, single setters then change one field at a
 * time, and the next full level change replaces those overrides. A revision number and listener
 * callbacks report changes, and rejected values must trigger neither. The fixture restores the
 * defaults around each test, because the settings keep their state between calls.
 */
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/quality_settings.h"
#include "tests/support/log_capture.h"

namespace dm::test {
namespace {

// Members are built before the constructor body and destroyed after the destructor body, so both
// resets run while the engine exists.
struct QualityFixture : ::testing::Test {
  SimulatedClock clock;
  Engine engine{clock};  // the settings are its own
  QualityFixture() { QualitySettings::ResetToDefaults(); }
  ~QualityFixture() override { QualitySettings::ResetToDefaults(); }
};

using Quality = QualityFixture;

TEST_F(Quality, TheProfileLevelsDifferInWhatAPlayerSees) {
  // The settings screen's profiles pick levels 0, 2, 3 and 5.
  std::set<std::tuple<ShadowQuality, ShadowResolution, int, float>> looks;
  // Equal tuples collapse in a set, so a size of four proves that no two of these levels look
  // alike in the four compared fields.
  for (int level : {0, 2, 3, 5}) {
    const QualityLevel& q = QualitySettings::Level(level);
    looks.insert({q.Shadows, q.Resolution, q.AntiAliasing, q.ShadowDistance});
  }
  EXPECT_EQ(looks.size(), 4u);
  EXPECT_EQ(QualitySettings::Level(0).Shadows, ShadowQuality::Disable);
  for (int level = 2; level < QualitySettings::LevelCount; ++level)
    EXPECT_NE(QualitySettings::Level(level).Shadows, ShadowQuality::Disable) << level;
  // Anti-aliasing is a step from 0 to 3, not a sample count: step 0 means 0 samples, step 1 means
  // 2 and step 3 means 8.
  EXPECT_EQ(QualitySettings::Level(5).AntiAliasing, 3);
}

TEST_F(Quality, ALevelSetsEveryFieldAndOverridesLastUntilTheNext) {
  QualitySettings::SetQualityLevel(5, true);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(QualitySettings::ShadowMapSize(), 4096);
  EXPECT_EQ(QualitySettings::MsaaSamples(), 8);

  QualitySettings::SetShadowResolution(ShadowResolution::Medium);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  QualitySettings::SetAntiAliasing(1);
  EXPECT_EQ(QualitySettings::ShadowMapSize(), 1024);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::HardOnly);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 1);
  EXPECT_EQ(QualitySettings::MsaaSamples(), 2);
  // Overrides leave the level number alone, so it names the level last chosen, not a promise that
  // its values are all still in force.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);

  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
  EXPECT_EQ(QualitySettings::MsaaSamples(), 0);
  EXPECT_EQ(QualitySettings::ShadowMapSize(), 512);
}

TEST_F(Quality, CheapSwitchKeepsTheAntiAliasing) {
  QualitySettings::SetQualityLevel(5, true);
  // With false as the second argument the level's other fields apply, here shadows going off, but
  // anti-aliasing stays at level 5's step 3.
  QualitySettings::SetQualityLevel(0, false);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 3);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
}

TEST_F(Quality, ChangesNotifyListenersOnlyWhenAValueMoves) {
  int calls = 0;
  const int id = QualitySettings::AddChangeListener([&] { ++calls; });
  const auto revision = QualitySettings::Revision();
  QualitySettings::SetAntiAliasing(QualitySettings::AntiAliasing());  // no change
  EXPECT_EQ(calls, 0);
  QualitySettings::SetAntiAliasing(0);
  QualitySettings::SetShadows(ShadowQuality::Disable);
  QualitySettings::SetQualityLevel(2, true);
  // One call per change: the level switch moves several fields at once yet notifies once. The
  // count also relies on the default level having both anti-aliasing and shadows on, or the first
  // two setters would change nothing.
  EXPECT_EQ(calls, 3);
  EXPECT_GT(QualitySettings::Revision(), revision);
  QualitySettings::RemoveChangeListener(id);
  QualitySettings::SetQualityLevel(4, true);
  EXPECT_EQ(calls, 3);
}

TEST_F(Quality, BadValuesAreReportedAndChangeNothing) {
  LogCapture log;
  QualitySettings::SetQualityLevel(2, true);
  const auto revision = QualitySettings::Revision();
  QualitySettings::SetQualityLevel(6, true);
  QualitySettings::SetQualityLevel(-1, true);
  // 4 is the first step past the end, and 8 is a valid sample count but not a valid step.
  QualitySettings::SetAntiAliasing(4);
  QualitySettings::SetAntiAliasing(8);
  QualitySettings::SetShadowDistance(-5.0f);
  // One warning for each of the five calls. The unchanged revision shows that bad values are
  // refused, not clamped to the nearest good one.
  EXPECT_EQ(log.Count(Log::Level::Warning, "render"), 5);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(QualitySettings::AntiAliasing(), QualitySettings::Level(2).AntiAliasing);
  EXPECT_EQ(QualitySettings::Revision(), revision);
}

TEST_F(Quality, ParticleBudgetScalesButNeverStarvesASystem) {
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(QualitySettings::ParticleCap(1000), 250);
  // A quarter of one particle would round away to nothing, so a system that asks for at least one
  // keeps one; a request for zero stays zero.
  EXPECT_EQ(QualitySettings::ParticleCap(1), 1);
  EXPECT_EQ(QualitySettings::ParticleCap(0), 0);
  QualitySettings::SetQualityLevel(5, true);
  EXPECT_EQ(QualitySettings::ParticleCap(1000), 1000);
}

}  // namespace
}  // namespace dm::test
