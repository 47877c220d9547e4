// Lightning: only in storms, at random but replayable from a seed, and heard by listeners.
#include <vector>

#include <gtest/gtest.h>

#include "platform/sky/lightning.h"
#include "tests/platform/sky/sky_fixture.h"

namespace dm {
namespace {

// Runs a new Lightning for the given number of steps of 1/60 s and returns the indexes of the
// steps in which Advance reported a strike.
std::vector<int> FlashFrames(std::uint32_t seed, float perMinute, int frames) {
  Lightning lightning(seed);
  std::vector<int> lit;
  for (int i = 0; i < frames; ++i)
    if (lightning.Advance(1.0 / 60.0, perMinute)) lit.push_back(i);
  return lit;
}

// 60 * 600 frames are ten minutes, so seven a minute averages 70 strikes; the bounds of 45 and 100
// leave room for chance.
TEST(Lightning, SeedReplaysTheStormAndTheRateSetsItsPace) {
  const std::vector<int> a = FlashFrames(42, 7.0f, 60 * 600);
  EXPECT_EQ(a, FlashFrames(42, 7.0f, 60 * 600));
  EXPECT_NE(a, FlashFrames(43, 7.0f, 60 * 600));
  // About seven a minute over ten minutes.
  EXPECT_GT(a.size(), 45u);
  EXPECT_LT(a.size(), 100u);
  EXPECT_TRUE(FlashFrames(42, 0.0f, 60 * 600).empty());
  // 90 frames at 60 a second are 1.5 seconds.
  for (std::size_t i = 1; i < a.size(); ++i) EXPECT_GE(a[i] - a[i - 1], 90) << "strikes stay apart";
}

TEST(Lightning, AFlashIsBriefAndFades) {
  Lightning lightning(5);
  int frame = 0;
  while (!lightning.Advance(1.0 / 60.0, 30.0f)) ASSERT_LT(++frame, 60 * 120);
  float brightest = lightning.Flash();
  // The frame of the strike itself is read above and not counted here.
  int litFrames = 0;
  for (int i = 0; i < 120; ++i) {
    lightning.Advance(1.0 / 60.0, 0.0f);  // the storm passes: this strike still fades out
    brightest = std::max(brightest, lightning.Flash());
    if (lightning.Flash() > 0.0f) ++litFrames;
  }
  EXPECT_GT(brightest, 0.5f);
  EXPECT_LT(litFrames, 60) << "well under a second of light";
  // After two seconds the flash must be exactly zero, not merely faint.
  EXPECT_EQ(lightning.Flash(), 0.0f);
}

using StormFixture = test::SkyFixture;

TEST_F(StormFixture, StormsFlashAndClearSkiesNever) {
  Freeze();
  int strikes = 0;
  float peak = 0.0f;
  sky->LightningStruck.AddListener([&](float brightness) {
    ++strikes;
    peak = std::max(peak, brightness);
  });
  Weather("Clear Sky");
  float clearFlash = 0.0f;
  for (int i = 0; i < 60 * 60; ++i) {
    Frame();
    clearFlash = std::max(clearFlash, RenderEnvironment::Current().LightningFlash);
  }
  EXPECT_EQ(strikes, 0);
  EXPECT_EQ(clearFlash, 0.0f);

  // strikes is still 0 here, so what is counted from now on belongs to the storm.
  Weather("Storm");
  float stormFlash = 0.0f;
  for (int i = 0; i < 60 * 60; ++i) {
    Frame();
    stormFlash = std::max(stormFlash, RenderEnvironment::Current().LightningFlash);
  }
  // stormFlash was read from the render environment and peak came with the event, so both ways a
  // strike is reported are checked.
  EXPECT_GE(strikes, 2);
  EXPECT_GT(stormFlash, 0.5f);
  EXPECT_GT(peak, 0.5f);
}

}  // namespace
}  // namespace dm
