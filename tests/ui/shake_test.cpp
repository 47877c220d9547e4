/*
 * Checks a looping random-looking shake of an object's scale around its resting value of 2. Each
 * test builds the icon shown or hidden, then measures how far the scale strays over a stretch of
 * frames. Showing starts the shake, and hiding ends it with the resting scale restored.
 */
#include "ui/shake.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

struct ShakeTest : UiFixture {
  SceneObject* icon = nullptr;
  Shake* shake = nullptr;

  void Build(bool active = true) {
    Engine::BuildScope scope(*engine);
    icon = Element("Icon", {0, 0});
    icon->GetTransform().SetLocalScale(glm::vec3(2.0f));
    icon->SetActive(active);
    shake = icon->AddComponent<Shake>();
    shake->ShakeStrength = 0.5f;
  }
  // Largest distance from the resting scale over a stretch of frames, checking the bound.
  float LargestSwing(double seconds) {
    float largest = 0.0f;
    // The small margin keeps clock rounding from adding one more frame at the end.
    const double end = engine->Time().RealTime + seconds - 1e-9;
    while (engine->Time().RealTime < end) {
      Frame();
      const glm::vec3 offset = icon->GetTransform().LocalScale() - glm::vec3(2.0f);
      // The strength bounds each axis on its own, so the length measured below may exceed 0.5, up
      // to about 0.87.
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), 0.5f + 1e-4f);
      largest = std::max(largest, glm::length(offset));
    }
    return largest;
  }
};

TEST_F(ShakeTest, CreatingAShakeWhilePausedSetsTheTimeScaleBackToOne) {
  engine->SetTimeScale(0.0);
  Build();
  // No frame has run since Build, so creation itself resets the time scale.
  EXPECT_EQ(engine->Time().TimeScale, 1.0);
}

TEST_F(ShakeTest, ShakesWithinItsStrengthWithoutEndWhileActive) {
  Build();
  EXPECT_GT(LargestSwing(1.0), 0.2f);
  // Still going many loops later.
  RunFor(5.0);
  EXPECT_GT(LargestSwing(1.0), 0.2f);
  EXPECT_TRUE(Tweens::IsTweening(*icon));
}

TEST_F(ShakeTest, HidingStopsTheShakeOnTheRestingScaleAndShowingShakesAgain) {
  Build();
  RunFor(0.55);
  icon->SetActive(false);
  // Compared exactly and before any frame: hiding must put the scale back at once, or leftovers
  // would shift the centre of the next shake.
  EXPECT_EQ(icon->GetTransform().LocalScale(), glm::vec3(2.0f));
  RunFor(1.0);
  EXPECT_EQ(icon->GetTransform().LocalScale(), glm::vec3(2.0f));
  EXPECT_FALSE(Tweens::IsTweening(*icon));
  icon->SetActive(true);
  EXPECT_GT(LargestSwing(1.0), 0.2f);
}

TEST_F(ShakeTest, AnObjectBuiltHiddenWaitsForItsShowing) {
  Build(false);
  RunFor(0.5);
  EXPECT_EQ(icon->GetTransform().LocalScale(), glm::vec3(2.0f));
  icon->SetActive(true);
  EXPECT_GT(LargestSwing(1.0), 0.2f);
}

}  // namespace
}  // namespace dm::test
