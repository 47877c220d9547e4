/*
 * Checks keyboard-style focus over UI widgets: stepping with Next, moving by direction,
 * confirming, going back and nudging a slider. FocusTest holds one navigator and a fresh canvas
 * for each test. The navigator is handed the current layout with nearly every call, so widgets
 * that a test adds, hides or disables count from the next call on. Results are read from the
 * focused widget's name, the list of candidates, or the events the buttons record.
 */
#include "platform/input/focus_navigator.h"
#include "tests/platform/input/ui_fixture.h"

namespace dm::test {
namespace {

using Events = std::vector<std::string>;

struct FocusTest : UiFixture {
  FocusNavigator focus;
  SceneObject* canvas = NewCanvas();

  // An empty string stands for no focus, which lets a test compare names without handling null.
  std::string Focused() {
    SceneObject* object = focus.Focused(Layout());
    return object ? object->Name() : "";
  }
  std::vector<std::string> CandidateNames() {
    std::vector<std::string> names;
    // Candidates is static and sees just the layout, so the list does not depend on what has the
    // focus.
    for (SceneObject* object : FocusNavigator::Candidates(Layout())) names.push_back(object->Name());
    return names;
  }
  // Three columns, two rows: R0C0 R0C1 R0C2 above R1C0 R1C1 R1C2.
  void Grid() {
    // Columns lie at x = 300, 600 and 900, rows at y = 450 and 250. y grows upwards, so row 0 is
    // the upper one; R1C2, for example, is at (900, 250).
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column)
        AddButton(canvas, "R" + std::to_string(row) + "C" + std::to_string(column),
                  {300.0f + 300.0f * static_cast<float>(column), 450.0f - 200.0f * static_cast<float>(row)});
  }
};

TEST_F(FocusTest, TabWalksTheButtonsInDrawOrderAndWraps) {
  Grid();
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(focus.RingVisible());
  // The flag gives the direction: false steps forward, true backward. With nothing focused, a
  // forward step takes the first widget.
  focus.Next(Layout(), false);
  EXPECT_EQ(Focused(), "R0C0");
  EXPECT_TRUE(focus.RingVisible());
  // Six steps from R0C0 pass the other five buttons and come back to the start.
  for (const char* expected : {"R0C1", "R0C2", "R1C0", "R1C1", "R1C2", "R0C0"}) {
    focus.Next(Layout(), false);
    EXPECT_EQ(Focused(), expected);
  }
  // Backward from the first widget wraps round to the last.
  focus.Next(Layout(), true);
  EXPECT_EQ(Focused(), "R1C2");
}

TEST_F(FocusTest, ArrowsPickTheNearestWidgetInThatDirection) {
  Grid();
  // A small button off to the right of the top row, lower than it: level widgets win.
  AddButton(canvas, "Side", {1150, 380}, {60, 40});
  struct Case {
    const char* From;
    NavigationDirection Direction;
    const char* To;
  };
  // The last case shows that distance alone does not decide. Up from R1C2 at (900, 250), Side is
  // 130 higher but 250 to the right, while R0C2 is 200 higher and straight above, and R0C2 is
  // chosen.
  const Case cases[] = {
      {"R0C0", NavigationDirection::Right, "R0C1"}, {"R0C1", NavigationDirection::Down, "R1C1"},
      {"R1C1", NavigationDirection::Left, "R1C0"},  {"R1C0", NavigationDirection::Up, "R0C0"},
      {"R0C0", NavigationDirection::Left, "R0C0"},  // nothing further left: stays
      {"R0C0", NavigationDirection::Up, "R0C0"},    {"R0C2", NavigationDirection::Right, "Side"},
      {"R1C2", NavigationDirection::Up, "R0C2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
    // Sets the starting widget directly, so no case depends on where the one before it ended.
    focus.PointerUsed(engine->Find(std::string("Canvas/") + c.From));  // as if tapped there
    focus.Move(Layout(), c.Direction);
    EXPECT_EQ(Focused(), c.To);
  }
}

TEST_F(FocusTest, OnlyWidgetsAPointerCouldReachOnTheTopmostCanvasTakeFocus) {
  Grid();
  engine->Find("Canvas/R0C1")->GetComponent<Button>()->Interactable = false;
  engine->Find("Canvas/R1C1")->SetActive(false);
  // A disabled button and an inactive one both drop out, leaving four of the six in draw order.
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"R0C0", "R0C2", "R1C0", "R1C2"}));

  // A message box over the menu, in the same canvas: only its own button is reachable.
  SceneObject* modal = Blocker(canvas, "Modal");
  AddButton(modal, "Close", {640, 200});
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Close"}));
  modal->SetActive(false);

  // A higher canvas with any focusable widget owns the focus, covering or not.
  SceneObject* hud = NewCanvas("Hud", 10);
  // Sits in a corner, clear of the grid. The four grid buttons could be reached again now that the
  // box is hidden, yet they lose out to the higher canvas.
  AddButton(hud, "Pause", {1200, 680}, {60, 60});
  EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Pause"}));
}

TEST_F(FocusTest, ConfirmPressesAndClicksOnRelease) {
  Grid();
  focus.Next(Layout(), false);
  focus.ConfirmDown(Layout());
  // The press takes hold on the way down, before the key is let go.
  EXPECT_TRUE(engine->Find("Canvas/R0C0")->GetComponent<Button>()->IsPressed());
  focus.ConfirmUp(Layout());
  EXPECT_EQ(events, (Events{"R0C0.Press", "R0C0.Release", "R0C0.Click"}));

  events.clear();
  focus.ConfirmDown(Layout());
  // The button pressed by ConfirmDown is remembered apart from the focus, so the release goes to
  // R0C0 and the newly focused R0C1 gets no event.
  focus.Next(Layout(), false);  // moved away before letting go: released, not clicked
  focus.ConfirmUp(Layout());
  EXPECT_EQ(events, (Events{"R0C0.Press", "R0C0.Release"}));

  events.clear();
  focus.Reset();
  focus.ConfirmDown(Layout());  // nothing focused: nothing happens
  focus.ConfirmUp(Layout());
  EXPECT_TRUE(events.empty());
}

TEST_F(FocusTest, BackClicksTheTopmostReachableBackButton) {
  AddButton(canvas, "Back", {100, 680});
  SceneObject* modal = Blocker(canvas, "Modal");
  AddButton(modal, "Close", {640, 200});
  // Needs no focus beforehand. It clicks without a press or release, and reports whether there was
  // a button to click.
  EXPECT_TRUE(focus.Back(Layout()));
  EXPECT_EQ(events, (Events{"Close.Click"}));
  modal->SetActive(false);
  events.clear();
  EXPECT_TRUE(focus.Back(Layout()));
  EXPECT_EQ(events, (Events{"Back.Click"}));
  engine->Find("Canvas/Back")->GetComponent<Button>()->Interactable = false;
  // Close is hidden with its box and Back is disabled, so there is nothing left to click.
  EXPECT_FALSE(focus.Back(Layout()));
}

TEST_F(FocusTest, LeftAndRightStepAFocusedSlider) {
  SceneObject* object = Ui::CreateRect(canvas, "Music", {0, 0}, {400, 300}, {400, 40});
  Ui::AddImage(object, {0.2f, 0.2f, 0.2f, 1});
  auto* slider = object->AddComponent<Slider>();
  slider->MinValue = -80;
  slider->MaxValue = 0;
  slider->SetValue(-40);
  AddButton(canvas, "Below", {600, 200});
  focus.Next(Layout(), false);
  ASSERT_EQ(Focused(), "Music");
  focus.Move(Layout(), NavigationDirection::Right);
  // One step is a tenth of the range: 80 / 10 = 8, so -40 becomes -32. The two steps left then
  // give -48.
  EXPECT_NEAR(slider->Value(), -32.0f, 1e-4f);
  focus.Move(Layout(), NavigationDirection::Left);
  focus.Move(Layout(), NavigationDirection::Left);
  EXPECT_NEAR(slider->Value(), -48.0f, 1e-4f);
  slider->WholeNumbers = true;
  slider->MinValue = 0;
  slider->MaxValue = 5;
  // Set after the range has changed, as the value left from before, -48, lies outside 0 to 5.
  slider->SetValue(2);
  focus.Move(Layout(), NavigationDirection::Right);  // a tenth of 5 rounds up to one whole step
  EXPECT_NEAR(slider->Value(), 3.0f, 1e-4f);
  focus.Move(Layout(), NavigationDirection::Down);  // up and down still move the focus
  EXPECT_EQ(Focused(), "Below");
}

}  // namespace
}  // namespace dm::test
