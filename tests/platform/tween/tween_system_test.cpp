/*
 * Drives tweens through simulated frames and compares the values they write with hand-computed
 * ones. A test starts a tween through the static calls, which find the engine's tween system from
 * the target, then advances the clock in chosen steps and reads the target back. The fixture tests
 * share one system and one completion counter, which tells a tween that finished from one that was
 * killed or lost its target. The tests at the end build bare engines to check how a system comes
 * to be installed and that engines do not share it.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/tween/tween_fixture.h"

namespace dm::test {
namespace {

using TweenSystemTest = TweenFixture;

TEST_F(TweenSystemTest, ScaleRunsItsDurationThenCompletesOnceOnItsEndValue) {
  Tween tween = Tweens::Scale(*target, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
  // From 1 to 3 in one second, each quarter-second step adds (3 - 1) * 0.25 = 0.5.
  const float expected[] = {1.5f, 2.0f, 2.5f};
  for (float value : expected) {
    Frame(0.25);
    EXPECT_FLOAT_EQ(ScaleX(), value);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tweens::IsTweening(*target));
  }
  Frame(0.25);
  EXPECT_EQ(target->GetTransform().LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(*target));
  // Frames after the end would expose a second completion call.
  RunFor(1.0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, TweensTakeTheSettingsDefaultEaseUnlessTheySetTheirOwn) {
  tweens.SetSettings({Ease::InQuad, TweenClock::Game});
  Tweens::Scale(*target, 2.0f, 1.0f);
  SceneObject* other = engine->CreateObject("Other");
  Tweens::Scale(*other, 2.0f, 1.0f).SetEase(Ease::OutQuad);
  // Halfway, InQuad gives 0.5 * 0.5 = 0.25 and OutQuad gives 0.75, so the two scales tell which
  // ease each tween took.
  RunFor(0.5, 0.25);
  EXPECT_FLOAT_EQ(ScaleX(), 1.25f);
  EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 1.75f);
}

TEST_F(TweenSystemTest, ScaleYMovesOnlyTheHeight) {
  target->GetTransform().SetLocalScale({2.0f, 1.0f, 4.0f});
  Tweens::ScaleY(*target, 10.0f, 1.0f).SetEase(Ease::Linear);
  // Height goes halfway from 1 to 10, which is 5.5; x and z start at different values, so writing
  // a uniform scale would show.
  RunFor(0.5, 0.25);
  EXPECT_EQ(target->GetTransform().LocalScale(), glm::vec3(2.0f, 5.5f, 4.0f));
}

TEST_F(TweenSystemTest, ColourAndAnchoredPositionMoveContinuously) {
  image->Color = {1, 1, 1, 1};
  rect->AnchoredPosition = {0, 0};
  Tweens::Color(*image, {1, 0, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Tweens::AnchorPos(*rect, {1, 3}, 1.0f).SetEase(Ease::Linear);
  // After 0.3 s the falling channels stand at 1 - 0.3 = 0.7. Red has equal start and end values,
  // so it is compared exactly.
  RunFor(0.3, 0.1);
  EXPECT_NEAR(image->Color.g, 0.7f, 1e-5f);
  EXPECT_NEAR(image->Color.a, 0.7f, 1e-5f);
  EXPECT_EQ(image->Color.r, 1.0f);
  // Fractions of a layout unit survive: nothing snaps to whole units.
  EXPECT_NEAR(rect->AnchoredPosition.x, 0.3f, 1e-5f);
  EXPECT_NEAR(rect->AnchoredPosition.y, 0.9f, 1e-5f);
  RunFor(0.7, 0.1);
  EXPECT_EQ(image->Color, glm::vec4(1, 0, 0, 0));
  EXPECT_EQ(rect->AnchoredPosition, glm::vec2(1, 3));
}

struct LoopCase {
  int Loops;
  LoopType Type;
  Ease Kind;
  double At;       // seconds after the start
  float Expected;  // scale
  bool Done;
};

TEST_F(TweenSystemTest, LoopsRestartOrYoyoAndOnlyFiniteOnesComplete) {
  // An even number of yoyo loops ends on the start value and an odd number on the end value. In
  // the InQuad case, 1.25 s is a quarter into the way back, so the curve is read at 0.75 and gives
  // 0.75 * 0.75 = 0.5625; easing the return leg afresh would give 1 - 0.0625 = 0.9375. At 11.25 s
  // the endless yoyo is in its twelfth loop, a return leg, hence 0.75.
  const LoopCase cases[] = {
      {2, LoopType::Restart, Ease::Linear, 1.5, 0.5f, false},
      {2, LoopType::Restart, Ease::Linear, 2.0, 1.0f, true},
      {2, LoopType::Yoyo, Ease::Linear, 1.25, 0.75f, false},
      {2, LoopType::Yoyo, Ease::Linear, 2.0, 0.0f, true},
      {2, LoopType::Yoyo, Ease::InQuad, 1.25, 0.5625f, false},  // the way back retraces the curve
      {3, LoopType::Yoyo, Ease::Linear, 3.0, 1.0f, true},
      {0, LoopType::Restart, Ease::Linear, 1.0, 1.0f, true},  // 0 counts as once
      {-1, LoopType::Restart, Ease::Linear, 10.25, 0.25f, false},
      {-1, LoopType::Yoyo, Ease::Linear, 11.25, 0.75f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Loops << (c.Type == LoopType::Yoyo ? " yoyo " : " restart ")
                                    << EaseName(c.Kind) << " at " << c.At);
    // Some cases stop with their tween still running, so it is killed here; left alive, it would
    // go on writing the same scale during the next case.
    Tweens::Kill(*target);
    completions = 0;
    target->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Tween tween = Tweens::Scale(*target, 1.0f, 1.0f).SetEase(c.Kind).SetLoops(c.Loops, c.Type).OnComplete(CountCompletion());
    RunFor(c.At, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), c.Expected);
    EXPECT_EQ(completions, c.Done ? 1 : 0);
    EXPECT_EQ(tween.IsActive(), !c.Done);
  }
}

TEST_F(TweenSystemTest, KillStopsWhereItIsWithoutCompletingAndOnlyForItsTarget) {
  image->Color = {1, 1, 1, 1};
  Tweens::Scale(*target, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
  Tweens::Color(*image, {0, 0, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
  RunFor(0.5, 0.25);
  // The object's tweens are its transform's; its image's colour tween belongs to the image.
  EXPECT_EQ(Tweens::Kill(*target), 1);
  EXPECT_FALSE(Tweens::IsTweening(*target));
  EXPECT_TRUE(Tweens::IsTweening(*image));
  // The colour tween goes on to three quarters, leaving alpha at 0.25, while the scale stays at
  // the 2 it had when killed.
  Frame(0.25);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(image->Color.a, 0.25f);
  EXPECT_EQ(Tweens::Kill(image), 1);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(image->Color.a, 0.25f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(Tweens::Kill(static_cast<SceneObject*>(nullptr)), 0);
}

TEST_F(TweenSystemTest, RealTimeTweensRunAtTimeScaleZeroWhileGameTimeTweensStandStill) {
  SceneObject* realTimed = engine->CreateObject("RealTimed");
  Tweens::Scale(*target, 2.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(*realTimed, 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenClock::Real);
  // The scale changes after both tweens exist, so the clock choice has to take effect while they
  // run, not just at creation.
  engine->SetTimeScale(0.0);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_NEAR(realTimed->GetTransform().LocalScale().x, 1.5f, 1e-5f);
  engine->SetTimeScale(1.0);
  // The real-time tween has now had its full second, but the game-time one has had just this half,
  // so it stands at 1.5.
  RunFor(0.5);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-5f);
  EXPECT_EQ(realTimed->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(TweenSystemTest, TheSettingsDefaultClockAppliesToNewTweens) {
  tweens.SetSettings({Ease::Linear, TweenClock::Real});
  engine->SetTimeScale(0.0);
  Tweens::Scale(*target, 2.0f, 1.0f);
  // With game time stopped, the tween can reach 2 only by following the real clock it took from
  // the settings.
  RunFor(1.0);
  EXPECT_EQ(ScaleX(), 2.0f);
}

TEST_F(TweenSystemTest, ADestroyedTargetEndsItsTweenSilently) {
  Tweens::Scale(*target, 2.0f, 1.0f).OnComplete(CountCompletion());
  Frame();
  engine->Destroy(target);
  Frame();  // it leaves updates at once, and the tween with it
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // A new object in the freed slot has a new generation: the old tween does not reach it.
  SceneObject* successor = engine->CreateObject("Successor");
  RunFor(1.0);
  EXPECT_EQ(successor->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenSystemTest, ARemovedComponentEndsItsTweenSilently) {
  Tweens::Color(*image, {0, 0, 0, 0}, 1.0f).OnComplete(CountCompletion());
  Frame();
  // The object itself stays alive, so this covers a tween whose component goes away on its own.
  target->RemoveComponent(image);
  RunFor(1.0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenSystemTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItStarts) {
  Tweens::Scale(*target, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frame(0.25);
  EXPECT_EQ(ScaleX(), 1.0f);
  // Changing the scale during the delay separates the two possible start values. Read at the
  // start, halfway from 5 to 2 is 3.5; read at creation, halfway from 1 to 2 would be 1.5.
  target->GetTransform().SetLocalScale(glm::vec3(5.0f));
  Frame(0.25);
  EXPECT_EQ(ScaleX(), 5.0f);
  RunFor(0.5, 0.25);
  EXPECT_FLOAT_EQ(ScaleX(), 3.5f);
}

TEST_F(TweenSystemTest, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  Tween first = Tweens::Scale(*target, 2.0f, 0.25f);
  Frame(0.25);
  ASSERT_FALSE(first.IsActive());
  Tween second = Tweens::Scale(*target, 4.0f, 1.0f).SetEase(Ease::Linear);
  // The first tween is over, so these calls must be ignored. If they reached the second tween, the
  // kill would end it and the scale would not arrive at 4.
  first.SetLoops(-1).SetEase(Ease::InBack).Kill();
  EXPECT_TRUE(second.IsActive());
  RunFor(1.0, 0.25);
  EXPECT_EQ(ScaleX(), 4.0f);
  EXPECT_FALSE(Tween().IsActive());
  Tween().SetEase(Ease::Linear).Kill();  // a null handle takes calls and does nothing
}

// A component that starts a 4-frame tween from inside a frame, and chains a second one from
// the first one's completion.
class Chainer : public Component {
 public:
  // Must be set before the object's first frame runs, since the completion callback writes through
  // it without a null check.
  int* Chained = nullptr;
  void OnFirstFrame() override {
    // Four frames at 60 a second. The callback starts another tween on the same object, so the
    // system has to accept a new tween while it is completing one.
    Tweens::Scale(Object(), 2.0f, 4.0f / 60.0f).SetEase(Ease::Linear).OnComplete([this] {
      ++*Chained;
      Tweens::Scale(Object(), 1.0f, 4.0f / 60.0f).SetEase(Ease::Linear);
    });
  }
};

TEST_F(TweenSystemTest, ATweenCreatedInAFrameStartsNextFrameAndCallbacksMayChainOnTheirTarget) {
  SceneObject* chained = engine->CreateObject("Chained");
  chained->AddComponent<Chainer>()->Chained = &completions;
  Frame();  // first frame: the tween is created at this frame's clock reading
  EXPECT_EQ(chained->GetTransform().LocalScale().x, 1.0f);
  // The creating frame adds no progress, so three frames make three quarters of the way from 1 to
  // 2, which is 1.75.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FLOAT_EQ(chained->GetTransform().LocalScale().x, 1.75f);
  Frame();
  EXPECT_EQ(chained->GetTransform().LocalScale().x, 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Tweens::IsTweening(*chained));
  // The chained tween was created in the frame that completed the first, and it likewise needs
  // four further frames to get back to 1.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(chained->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(*chained));
}

TEST_F(TweenSystemTest, ZeroDurationEndsOnTheFirstFrameAndEndlessOnesDoNotSpin) {
  Tweens::Scale(*target, 2.0f, 0.0f).OnComplete(CountCompletion());
  Frame();
  EXPECT_EQ(ScaleX(), 2.0f);
  EXPECT_EQ(completions, 1);
  Tween endless = Tweens::Scale(*target, 3.0f, 0.0f).SetLoops(-1, LoopType::Yoyo);
  // A loop of zero length never uses up any time, so a system that stepped through loops until the
  // elapsed time was spent would hang here. Returning from this call is part of the check.
  RunFor(0.1);
  EXPECT_TRUE(endless.IsActive());
}

// Engines without a system get one on their first tween; each engine keeps its own.
TEST(TweenSystemInstall, TheFirstTweenInstallsASystemOnItsEngine) {
  // Repeating with fresh engines shows that a system installed for one engine is not found for the
  // next, even though the last one went away with a tween still running.
  for (int round = 0; round < 3; ++round) {
    SimulatedClock clock;
    auto engine = std::make_unique<Engine>(clock);
    SceneObject* object = engine->CreateObject("Pulse");
    EXPECT_EQ(Tweens::Kill(*object), 0);  // asking installs nothing
    EXPECT_EQ(TweenSystem::For(*engine), nullptr);
    Tweens::Scale(*object, 2.0f, 0.5f).SetEase(Ease::Linear);
    TweenSystem* system = TweenSystem::For(*engine);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(&TweenSystem::Ensure(*engine), system);
    // There is no fixture here, so the clock is advanced by hand before each frame; 30 steps of
    // 1/60 s cover the half-second tween.
    for (int i = 0; i < 30; ++i) {
      clock.Advance(1.0 / 60.0);
      engine->RunFrame();
    }
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 2.0f);
    // A tween left running when its engine goes must not outlive it in any harmful way.
    Tweens::Scale(*object, 4.0f, 10.0f);
  }
}

TEST(TweenSystemInstall, EnginesLivingSideBySideEachKeepTheirOwn) {
  SimulatedClock clock;
  auto first = std::make_unique<Engine>(clock);
  SceneObject* a = first->CreateObject("A");
  Tweens::Scale(*a, 2.0f, 1.0f).SetEase(Ease::Linear);
  auto second = std::make_unique<Engine>(clock);
  SceneObject* b = second->CreateObject("B");
  Tweens::Scale(*b, 3.0f, 1.0f).SetEase(Ease::Linear);
  ASSERT_NE(TweenSystem::For(*first), TweenSystem::For(*second));
  // Both engines read this one clock, so a single advance gives each a quarter second: 1 + 0.25
  // and 1 + 2 * 0.25.
  clock.Advance(0.25);
  first->RunFrame();
  second->RunFrame();
  EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.25f);
  EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.5f);
  second.reset();
  first.reset();
}

TEST(TweenSystemInstall, AnEngineWithItsOwnSystemKeepsIt) {
  SimulatedClock clock;
  Engine engine(clock);
  TweenSystem own(engine, TweenSettings{Ease::InOutSine, TweenClock::Real});
  // The engine already has a system at this point, so initialising must leave it in place with its
  // own settings.
  Tweens::Init(engine);
  EXPECT_EQ(TweenSystem::For(engine), &own);
  EXPECT_EQ(own.Settings().DefaultEase, Ease::InOutSine);
}

}  // namespace
}  // namespace dm::test
