#include "ui/pop_up_transition.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace dm::test {
namespace {

// Frames of 1/64 s keep the simulated clock exact in binary, so the 2 s stay ends on a frame
// boundary instead of one frame later through rounding.
constexpr double kStep = 1.0 / 64.0;

struct PopUpTransitionTest : UiFixture {
  SceneObject* notice = nullptr;
  PopUpTransition* popUp = nullptr;

  PopUpTransitionTest() {
    Engine::BuildScope scope(*engine);
    notice = Element("Notice", {30, 100});  // laid out at Xpos, out of view above
    notice->SetActive(false);
    popUp = notice->AddComponent<PopUpTransition>();
    popUp->Xpos = 30;
  }
  void Run(double seconds) { RunFor(seconds, kStep); }
};

TEST_F(PopUpTransitionTest, DropsInStaysTwoSecondsLeavesAndHidesItselfAtTwoPointTwo) {
  notice->SetActive(true);
  const double shown = engine->Time().RealTime;
  for (int frame = 1; frame <= 160; ++frame) {
    Frame(kStep);
    const double t = engine->Time().RealTime - shown;
    SCOPED_TRACE(testing::Message() << "t = " << t);
    if (t >= 2.2) {
      EXPECT_FALSE(notice->ActiveSelf());
      ExpectAt(notice, {30, 100});
      continue;
    }
    EXPECT_TRUE(notice->ActiveSelf());
    if (t < 0.2)
      ExpectAt(notice, {30, float(100 - 120 * t / 0.2)});
    else if (t <= 2.0)
      ExpectAt(notice, {30, -20});
    else
      ExpectAt(notice, {30, float(-20 + 120 * (t - 2.0) / 0.2)});
  }
}

TEST_F(PopUpTransitionTest, TheStayIsRealTimeSoAPausedGameStillStartsTheLeave) {
  notice->SetActive(true);
  Run(0.3);
  engine->SetTimeScale(0.0);
  Run(1.8);
  EXPECT_EQ(popUp->RunningSequenceCount("TransitionCo"), 0);
  EXPECT_TRUE(Tweens::IsTweening(*notice->GetComponent<RectTransform>()));
  // The slides follow the project's default clock, game time: paused, the rise waits.
  ExpectAt(notice, {30, -20});
  engine->SetTimeScale(1.0);
  Run(0.2);
  EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(PopUpTransitionTest, EachShowingStartsAfreshAndHidingEarlyEndsTheSequence) {
  notice->SetActive(true);
  Run(1.0);
  notice->SetActive(false);
  EXPECT_EQ(popUp->RunningSequenceCount("TransitionCo"), 0);
  Run(0.5);
  notice->SetActive(true);
  Run(2.1);
  EXPECT_TRUE(notice->ActiveSelf());  // 2.2 s from the first showing would have hidden it
  Run(0.11);
  EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(PopUpTransitionTest, ARiseCutShortByAHideDoesNotHideTheNextShowing) {
  notice->SetActive(true);
  Run(2.1);
  notice->SetActive(false);
  notice->SetActive(true);
  Run(0.5);
  EXPECT_TRUE(notice->ActiveSelf());
  ExpectAt(notice, {30, -20});
}

}  // namespace
}  // namespace dm::test
