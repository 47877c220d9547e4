/*
 * Checks an endless pulse of an object's vertical scale, which swings between 10 and 3 with one
 * second for each leg. The tests advance simulated time from the object's first frame and sample
 * the height at half and full legs.
 */
#include "ui/scale_up_down.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

struct ScaleUpDownTest : UiFixture {
  SceneObject* bar = Element("Bar", {0, 0});
  ScaleUpDown* pulse = nullptr;

  float Height() const { return bar->GetTransform().LocalScale().y; }
  // The pulse starts before the object's first frame; times below count from that frame.
  void Start() {
    pulse = bar->AddComponent<ScaleUpDown>();
    Frame();
  }
};

TEST_F(ScaleUpDownTest, PulsesTo10AfterOneSecondAnd3AfterTwoThenAgain) {
  Start();
  RunFor(0.5);
  // Halfway from 1 to 10 on an even ease: 1 + 9 * 0.5 = 5.5.
  EXPECT_NEAR(Height(), 5.5f, 1e-4f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Height(), 10.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Height(), 3.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Height(), 10.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Height(), 3.0f);
  EXPECT_EQ(pulse->ScaleToValue, 10.0f);  // the next pulse has begun
  EXPECT_EQ(bar->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ScaleUpDownTest, AScenePresetOf10StartsWithTheDropTo3) {
  pulse = bar->AddComponent<ScaleUpDown>();
  // The value is flipped before a pulse starts, so a preset of 10 makes 3 the first target,
  // reached from the bar's initial height of 1.
  pulse->ScaleToValue = 10.0f;
  Frame();
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Height(), 3.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Height(), 10.0f);
}

TEST_F(ScaleUpDownTest, EachPulseUsesTheSceneEase) {
  pulse = bar->AddComponent<ScaleUpDown>();
  pulse->Easytype = Ease::InQuad;
  Frame();
  RunFor(0.5);
  // InQuad at half time has covered 0.5 * 0.5 = 0.25 of the leg: 3.25 here, then 8.25 on the way
  // from 10 to 3.
  EXPECT_NEAR(Height(), 1.0f + 9.0f * 0.25f, 1e-4f);
  RunFor(1.0);
  EXPECT_NEAR(Height(), 10.0f - 7.0f * 0.25f, 1e-4f);
}

TEST_F(ScaleUpDownTest, DestroyingThePulsingObjectEndsTheChainQuietly) {
  Start();
  RunFor(0.5);
  engine->Destroy(bar);
  // Runs past the one-second mark, where the next pulse would have begun.
  RunFor(2.0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace dm::test
