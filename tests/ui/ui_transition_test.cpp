/*
 * Checks elements that slide between an off-screen position and their laid-out one as their panel
 * is shown and hidden. A communicator on the panel plays the sound and starts the slides of the
 * elements in its list, while an element marked special reacts to its own showing and hiding. The
 * tests toggle activity, advance time and compare anchored positions with the expected share of
 * the way.
 */
#include "ui/ui_transition.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/transition_comunicator.h"

namespace dm::test {
namespace {

struct SlidingPanel : UiFixture {
  static constexpr glm::vec2 Laid[3] = {{0, 200}, {0, 0}, {0, -200}};
  static constexpr glm::vec2 Off[3] = {{-1500, 200}, {1500, 0}, {0, -900}};
  SceneObject* panel = nullptr;
  SceneObject* rows[3] = {};
  TransitionComunicator* communicator = nullptr;

  SlidingPanel() {
    Engine::BuildScope scope(*engine);
    panel = Ui::CreateStretched(canvas, "Panel");
    panel->SetActive(false);
    communicator = panel->AddComponent<TransitionComunicator>();
    for (int i = 0; i < 3; ++i) {
      rows[i] = Element("Row" + std::to_string(i), Laid[i], panel);
      auto* transition = rows[i]->AddComponent<UITransition>();
      transition->OutPosition = Off[i];
      communicator->ChildWithTransitions.push_back(transition->HandleAs<UITransition>());
    }
  }
  // A share of 0 is the off-screen position and 1 the laid-out one. At 0.5 the first row stands at
  // x = -1500 + 1500 * 0.5 = -750. The share is linear, so it fits only the default ease.
  void ExpectAll(float shareOfTheWayIn) {
    for (int i = 0; i < 3; ++i) ExpectAt(rows[i], Off[i] + (Laid[i] - Off[i]) * shareOfTheWayIn);
  }
};

TEST_F(SlidingPanel, ShowingPlaysTransitionOnceAndSlidesEveryElementInTogether) {
  panel->SetActive(true);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Transition"});
  ExpectAll(0.0f);
  RunFor(0.5);
  ExpectAll(0.5f);
  RunFor(0.5);
  ExpectAll(1.0f);
  RunFor(0.5);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SlidingPanel, HidingSlidesThemBackOut) {
  panel->SetActive(true);
  RunFor(1.0);
  // Empties the record of the showing's sound, so the last check sees only what hiding plays.
  Sounds();
  panel->SetActive(false);
  ExpectAll(1.0f);
  // The panel is already inactive here, so the slide out has to keep running on hidden objects.
  RunFor(0.25);
  ExpectAll(0.75f);
  RunFor(0.75);
  ExpectAll(0.0f);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SlidingPanel, TheOnScreenPositionIsTheLayoutAtCreationNotALaterMove) {
  panel->SetActive(true);
  RunFor(1.0);
  // Moves a row after its resting position was taken; the next slide in must still end at the
  // layout, not at 77, 77.
  rows[1]->GetComponent<RectTransform>()->AnchoredPosition = {77, 77};
  panel->SetActive(false);
  RunFor(1.0);
  panel->SetActive(true);
  RunFor(1.0);
  ExpectAll(1.0f);
}

TEST_F(SlidingPanel, HidingMidSlideTurnsTheElementsRoundFromTheirOnScreenPosition) {
  panel->SetActive(true);
  RunFor(0.5);
  panel->SetActive(false);
  // The slide out starts at the on-screen position, and the slide in no longer pulls.
  ExpectAll(1.0f);
  // The interrupted slide in had 0.5 s left, so by 0.6 s it would have pulled the rows back to the
  // layout if it were still alive. The slide out alone leaves 1 - 0.6 = 0.4.
  RunFor(0.6);
  ExpectAll(0.4f);
  RunFor(0.4);
  ExpectAll(0.0f);
}

TEST_F(SlidingPanel, AnEmptyListStillPlaysTheSound) {
  communicator->ChildWithTransitions.clear();
  panel->SetActive(true);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Transition"});
  RunFor(1.0);
  // Rows are not special, so without a place in the list they stay where they were laid out.
  ExpectAt(rows[0], Laid[0]);
}

struct LoneElement : UiFixture {
  SceneObject* badge = nullptr;
  UITransition* transition = nullptr;

  void Build(bool special) {
    Engine::BuildScope scope(*engine);
    badge = Element("Badge", {100, 50});
    badge->SetActive(false);
    transition = badge->AddComponent<UITransition>();
    transition->IsSpecial = special;
    transition->OutPosition = {100, 650};
    transition->InTransitionEffect = Ease::OutQuad;
    transition->OutTransitionEffect = Ease::InQuad;
    transition->TransitionTime = 0.5f;
  }
};

TEST_F(LoneElement, WithoutIsSpecialItDoesNothingOnItsOwn) {
  Build(false);
  badge->SetActive(true);
  RunFor(1.0);
  ExpectAt(badge, {100, 50});
  badge->SetActive(false);
  RunFor(1.0);
  ExpectAt(badge, {100, 50});
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(LoneElement, ASpecialElementSlidesItselfWithItsOwnEases) {
  Build(true);
  badge->SetActive(true);
  // The resting position is taken from the layout before the element jumps to its off-screen
  // position; the other way round, it would slide nowhere.
  EXPECT_EQ(transition->InPosition, glm::vec2(100, 50));
  ExpectAt(badge, {100, 650});
  RunFor(0.25);
  // OutQuad covers 1 - 0.5 * 0.5 = 0.75 of the 600 units by half time, giving y = 200. InQuad
  // below covers 0.25 of them on the way out and also passes y = 200.
  ExpectAt(badge, {100, 650 - 600 * 0.75f});  // OutQuad at half time
  RunFor(0.25);
  ExpectAt(badge, {100, 50});
  badge->SetActive(false);
  RunFor(0.25);
  ExpectAt(badge, {100, 50 + 600 * 0.25f});  // InQuad at half time
  RunFor(0.25);
  ExpectAt(badge, {100, 650});
  EXPECT_TRUE(Sounds().empty());  // the sound is the panel's, not the element's
}

}  // namespace
}  // namespace dm::test
