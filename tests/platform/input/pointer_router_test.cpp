#include "platform/input/input_state.h"
#include "platform/input/pointer_router.h"
#include "tests/platform/input/ui_fixture.h"

namespace dm::test {
namespace {

using Events = std::vector<std::string>;

struct PointerRouterTest : UiFixture {
  PointerRouter router;
  SceneObject* canvas = NewCanvas();

  PointerRouterTest() { InputState::Current().ReleaseAll(); }
  void Down(glm::vec2 units, int pointer = 0) { router.Down(Layout(), pointer, Pixel(units)); }
  void Move(glm::vec2 units, int pointer = 0) { router.Move(Layout(), pointer, Pixel(units)); }
  void Up(glm::vec2 units, int pointer = 0) { router.Up(Layout(), pointer, Pixel(units)); }
};

TEST_F(PointerRouterTest, AClickNeedsTheReleaseOverTheButtonThatWasPressed) {
  AddButton(canvas, "Play", {300, 300});
  AddButton(canvas, "Quit", {600, 300});
  Down({300, 300});
  EXPECT_TRUE(engine->Find("Canvas/Play")->GetComponent<Button>()->IsPressed());
  Up({310, 290});
  EXPECT_EQ(events, (Events{"Play.Press", "Play.Release", "Play.Click"}));

  events.clear();
  Down({300, 300});
  Up({600, 300});  // slid off onto another button: released, not clicked, and no click there
  EXPECT_EQ(events, (Events{"Play.Press", "Play.Release"}));

  events.clear();
  Down({900, 600});  // down on nothing, up on a button
  Up({600, 300});
  EXPECT_TRUE(events.empty());
}

TEST_F(PointerRouterTest, WhatCoversAButtonDecidesWhetherItIsReached) {
  AddButton(canvas, "Play", {300, 300});
  SceneObject* cover = Ui::CreateRect(canvas, "Cover", {0, 0}, {200, 200}, {200, 200});
  Image* coverImage = Ui::AddImage(cover, {1, 1, 1, 0.3f});
  struct Case {
    const char* Name;
    bool RaycastTarget;
    bool CoverIsButton;
    bool CoverInteractable;
    Events Expected;
  };
  const Case cases[] = {
      {"a see-through decoration lets the press through", false, false, true, {"Play.Press", "Play.Release", "Play.Click"}},
      {"a panel that takes pointers blocks it", true, false, true, {}},
      {"a button that cannot interact takes nothing and still blocks", true, true, false, {}},
      {"an interactable button on top gets it", true, true, true, {"Cover.Press", "Cover.Release", "Cover.Click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    events.clear();
    coverImage->RaycastTarget = c.RaycastTarget;
    if (Button* old = cover->GetComponent<Button>()) cover->RemoveComponent(old);
    Frame();  // removals take effect at the end of a frame
    if (c.CoverIsButton) {
      auto* button = cover->AddComponent<Button>();
      button->Interactable = c.CoverInteractable;
      button->OnPress.AddListener([this] { events.push_back("Cover.Press"); });
      button->OnRelease.AddListener([this] { events.push_back("Cover.Release"); });
      button->OnClick.AddListener([this] { events.push_back("Cover.Click"); });
    }
    Down({300, 300});
    Up({300, 300});
    EXPECT_EQ(events, c.Expected);
  }
}

TEST_F(PointerRouterTest, EachFingerHoldsItsOwnButton) {
  Button* gas = AddButton(canvas, "Gas", {1100, 100});
  AddButton(canvas, "Horn", {640, 600});
  Down({1100, 100}, 1);
  Down({640, 600}, 2);
  Up({640, 600}, 2);
  EXPECT_TRUE(gas->IsPressed());
  Move({1050, 120}, 1);
  Up({1000, 300}, 1);  // the thumb slid off the pedal: it still lets go
  EXPECT_FALSE(gas->IsPressed());
  EXPECT_EQ(events, (Events{"Gas.Press", "Horn.Press", "Horn.Release", "Horn.Click", "Gas.Release"}));
}

TEST_F(PointerRouterTest, ASliderFollowsThePointerAcrossItsSlidingArea) {
  // Slider 400 units wide from x = 400; the fill area inside it is inset by 20 on each side.
  SceneObject* object = Ui::CreateRect(canvas, "Volume", {0, 0}, {400, 300}, {400, 40});
  Ui::AddImage(object, {0.2f, 0.2f, 0.2f, 1});
  SceneObject* area = Ui::CreateStretched(object, "Fill Area", 20);
  SceneObject* fill = Ui::CreateStretched(area, "Fill");
  Ui::AddImage(fill, {1, 0.6f, 0, 1});
  auto* slider = object->AddComponent<Slider>();
  slider->MinValue = -80;
  slider->MaxValue = 0;
  slider->FillRect = fill->Handle();
  std::vector<float> values;
  slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });

  Down({420 + 360 * 0.25f, 320});
  EXPECT_NEAR(slider->Value(), -60.0f, 1e-3f);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->AnchorMax.x, 0.25f, 1e-5f);
  Move({420 + 360 * 0.9f, 330});
  EXPECT_NEAR(slider->Value(), -8.0f, 1e-3f);
  Move({1200, 330});  // past the end: clamped
  EXPECT_NEAR(slider->Value(), 0.0f, 1e-3f);
  Up({1200, 330});
  Move({420, 320});  // after the release nothing follows
  EXPECT_NEAR(slider->Value(), 0.0f, 1e-3f);
  EXPECT_EQ(values.size(), 3u);

  slider->Interactable = false;
  Down({420, 320});
  Up({420, 320});
  EXPECT_NEAR(slider->Value(), 0.0f, 1e-3f);
}

TEST_F(PointerRouterTest, ARotarySliderTurnsWithThePointerRoundItsCentreWhileHeld) {
  // A wheel centred at (300, 300), 200 across; 90 degrees of turn reach the end of its range.
  SceneObject* object = Ui::CreateRect(canvas, "Wheel", {0, 0}, {300, 300}, {200, 200});
  object->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  Ui::AddImage(object, {1, 1, 1, 1}, SpriteShape::Circle);
  auto* wheel = object->AddComponent<Slider>();
  wheel->MinValue = -1;
  wheel->MaxValue = 1;
  wheel->Rotary = true;
  wheel->RotaryDegrees = 90;
  wheel->SetValueWithoutNotify(0);

  Down({300, 380}, 2);  // by the top of the rim: grabbing does not move it
  EXPECT_TRUE(wheel->IsHeld());
  EXPECT_FLOAT_EQ(wheel->Value(), 0.0f);
  Move({300 + 80 * 0.7071f, 300 + 80 * 0.7071f}, 2);  // 45 degrees clockwise
  EXPECT_NEAR(wheel->Value(), 0.5f, 1e-3f);
  Move({380, 300}, 2);
  Move({300, 220}, 2);  // on round to the bottom: held at the stop
  EXPECT_NEAR(wheel->Value(), 1.0f, 1e-5f);
  Move({380, 300}, 2);  // turning back moves it at once from the stop
  EXPECT_NEAR(wheel->Value(), 0.0f, 1e-3f);
  Move({300, 380}, 2);
  Move({220, 300}, 2);  // past the top to the left, across the -180/180 seam below
  EXPECT_NEAR(wheel->Value(), -1.0f, 1e-3f);
  Down({700, 300}, 3);  // another finger elsewhere leaves it alone
  Up({700, 300}, 3);
  EXPECT_TRUE(wheel->IsHeld());
  Up({220, 300}, 2);
  EXPECT_FALSE(wheel->IsHeld());
}

TEST_F(PointerRouterTest, APressOverNoWidgetDragsTheCamera) {
  AddButton(canvas, "Play", {300, 300});
  InputState& input = InputState::Current();
  Down({800, 400});
  EXPECT_TRUE(input.Dragging);
  Move({830, 390});
  Move({850, 400});
  EXPECT_NEAR(input.DragDelta.x, 50.0f, 1e-4f);
  EXPECT_NEAR(input.DragDelta.y, 0.0f, 1e-4f);  // pixels, y down: up 10 then down 10
  Up({850, 400});
  EXPECT_FALSE(input.Dragging);
  input.BeginFrame();
  EXPECT_EQ(input.DragDelta, glm::vec2(0.0f));

  Down({300, 300});  // a press on a widget does not turn the camera
  Move({320, 300});
  EXPECT_EQ(input.DragDelta, glm::vec2(0.0f));
  EXPECT_FALSE(input.Dragging);
  Up({320, 300});
}

TEST_F(PointerRouterTest, AButtonDestroyedWhileHeldIsForgotten) {
  AddButton(canvas, "Play", {300, 300});
  Down({300, 300});
  engine->Destroy(engine->Find("Canvas/Play"));
  Frame();
  Up({300, 300});
  EXPECT_EQ(events, (Events{"Play.Press"}));
  EXPECT_FALSE(router.AnyDown());
}

}  // namespace
}  // namespace dm::test
