/*
 * Runs scale shakes on a live target frame by frame, then builds shake paths directly and inspects
 * their peaks and offsets. The first two tests go through the tween system and care about bounds
 * during the shake and an exact return to the starting scale. The last one needs no engine,
 * because a path is computed from its arguments and a random state.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/shake_path.h"
#include "tests/platform/tween/tween_fixture.h"

namespace dm::test {
namespace {

using ShakeTest = TweenFixture;

TEST_F(ShakeTest, AShakeMovesWithinItsStrengthAndReturnsToTheOriginalScale) {
  const glm::vec3 original(2.0f, 3.0f, 4.0f);
  target->GetTransform().SetLocalScale(original);
  Tweens::ShakeScale(*target, 1.0f, 0.5f, 10, 90.0f, false).OnComplete(CountCompletion());
  float largest = 0.0f;
  // At 60 frames a second, 59 frames leave the one-second shake a single frame short of its end,
  // so the loop samples offsets in flight and the sixtieth frame lands on the end.
  for (int i = 0; i < 59; ++i) {
    Frame();
    const glm::vec3 offset = target->GetTransform().LocalScale() - original;
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), 0.5f + 1e-5f);
    largest = std::max(largest, glm::length(offset));
  }
  EXPECT_GT(largest, 0.25f);  // it did shake
  Frame();
  EXPECT_EQ(target->GetTransform().LocalScale(), original);
  EXPECT_EQ(completions, 1);
}

TEST_F(ShakeTest, AnEndlessShakeComesBackToTheOriginalAtEveryLoopEnd) {
  Tweens::ShakeScale(*target, 0.5f, 1.0f, 6, 90.0f, true).SetLoops(-1);
  for (int loop = 0; loop < 3; ++loop) {
    // Steps of 0.125 s are exact in binary, so two reach mid-loop and four land precisely on the
    // 0.5 s loop end.
    RunFor(0.25, 0.125);
    EXPECT_NE(target->GetTransform().LocalScale(), glm::vec3(1.0f));
    RunFor(0.25, 0.125);
    EXPECT_EQ(target->GetTransform().LocalScale(), glm::vec3(1.0f));
  }
  EXPECT_TRUE(Tweens::IsTweening(*target));
}

TEST(ShakePath, PeaksTurnAwayFromTheLastAndFadeOutWhenAsked) {
  std::uint64_t random = 42;
  const ShakePath steady(glm::vec3(1.0f), 8, 0.0f, false, random);
  ASSERT_EQ(steady.Peaks().size(), 8u);
  for (std::size_t k = 1; k < 8; ++k) {
    // No randomness: every peak is the last one reversed.
    EXPECT_NEAR(glm::length(steady.Peaks()[k] + steady.Peaks()[k - 1]), 0.0f, 1e-4f);
  }
  const ShakePath fading(glm::vec3(1.0f), 8, 90.0f, true, random);
  for (std::size_t k = 1; k < 8; ++k)
    EXPECT_LT(glm::length(fading.Peaks()[k]), glm::length(fading.Peaks()[k - 1]));
  // Eight peaks make nine slices, the ninth leading back to zero.
  EXPECT_EQ(fading.OffsetAt(0.0f), glm::vec3(0.0f));
  EXPECT_EQ(fading.OffsetAt(1.0f), glm::vec3(0.0f));
  // Each peak is reached at the end of its slice.
  EXPECT_NEAR(glm::length(fading.OffsetAt(1.0f / 9.0f) - fading.Peaks()[0]), 0.0f, 1e-5f);
  const ShakePath still(glm::vec3(1.0f), 0, 90.0f, true, random);
  EXPECT_EQ(still.OffsetAt(0.5f), glm::vec3(0.0f));
}

}  // namespace
}  // namespace dm::test
