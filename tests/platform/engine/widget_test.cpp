/*
 * Checks the widgets directly, without pointer or focus input: where a RectTransform lands on its
 * canvas, when a Button accepts a call, and which values a Slider stores and reports. The button
 * and slider tests attach listeners first and then compare what those received with the calls
 * made.
 */
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/slider.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Widgets = EngineFixture;

TEST_F(Widgets, RectLayoutFollowsAnchorsPivotAndScale) {
  SceneObject* canvas = engine->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  SceneObject* panel = engine->CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<RectTransform>();
  // Both anchors are the same point, so SizeDelta is the whole size of the rect rather than an
  // addition to a stretched one.
  rect->SetAnchors({1, 0}, {1, 0});  // lower right corner
  rect->Pivot = {1, 0};
  rect->AnchoredPosition = {-20, 30};
  rect->SizeDelta = {200, 100};
  UiRect r = rect->WorldRect();
  // The canvas is 1280 wide. With the pivot on the right edge, that edge lies at 1280 - 20 = 1260
  // and the left one 200 further in, at 1060.
  EXPECT_FLOAT_EQ(r.Min.x, 1280 - 20 - 200);
  EXPECT_FLOAT_EQ(r.Min.y, 30);
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // scaled about the pivot
  r = rect->WorldRect();
  // The pivot stays at 1260 and the width halves to 100, so the left edge moves to 1160.
  EXPECT_FLOAT_EQ(r.Min.x, 1280 - 20 - 100);
  EXPECT_FLOAT_EQ(r.Size.y, 50);

  SceneObject* fill = engine->CreateObject("Fill", panel);
  fill->AddComponent<RectTransform>()->Stretch(10, 10, 10, 10);
  fill->GetComponent<RectTransform>();
  // The panel's 200 less 10 on either side. The panel's half scale does not show in a local rect.
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->LocalRect().Size.x, 180);
}

TEST_F(Widgets, ButtonsIgnoreEventsWhenNotInteractableOrInactive) {
  auto* button = engine->CreateObject("Button")->AddComponent<Button>();
  int clicks = 0, releases = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  button->OnRelease.AddListener([&] { ++releases; });
  EXPECT_TRUE(button->Click());
  button->Interactable = false;
  EXPECT_FALSE(button->Click());
  button->Interactable = true;
  button->Object().SetActive(false);
  EXPECT_FALSE(button->Click());
  button->Object().SetActive(true);
  // A held button is always released, even if it stopped being interactable meanwhile.
  EXPECT_TRUE(button->Press());
  button->Interactable = false;
  EXPECT_TRUE(button->Release());
  // The one accepted Click call. The later press and release add no click, and Click in turn
  // raises no OnRelease, so both counts are 1.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(Widgets, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  auto* slider = engine->CreateObject("Slider")->AddComponent<Slider>();
  slider->MinValue = -80;
  slider->MaxValue = 0;
  std::vector<float> seen;
  slider->OnValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(-15);
  slider->SetValue(-15);
  slider->SetValue(12);
  slider->SetValueWithoutNotify(-40);
  slider->WholeNumbers = true;
  slider->SetValue(-20.6f);
  // The first -15 is reported and its repeat is not; 12 is clamped to 0; the silent -40 is absent;
  // -20.6 rounds to -21.
  EXPECT_EQ(seen, (std::vector<float>{-15, 0, -21}));
  EXPECT_FLOAT_EQ(slider->Value(), -21);
}

}  // namespace
}  // namespace dm::test
