// The garage: the truck on the turntable seen by the garage camera, its five figures as bars
// and numbers, paging, and select / selected / unlock-for-gold along the bottom.
#include <algorithm>

#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"
#include "platform/ui_draw/icons.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;
using Menu = ComponentHandle<GamePlayUIController>;

// Gives a bar's full-scale value: figures of 80, 120 and 100 give 132, so the best truck fills
// about 91% of its bar. Starting from 1 keeps the range above zero for an empty list.
float Top(const std::vector<float>& values) {
  float top = 1.0f;
  for (float v : values) top = std::max(top, v);
  return top * 1.1f;
}

// Builds one figure's row and hands its slider and number back through the two reference
// parameters, which the caller binds to the menu's own handles. The number stays blank and the
// slider's value is not set here. `y` is the offset from the card's top, negative going down.
void StatRow(SceneObject* card, const char* name, const char* label, const char* unit, float y, float maxValue,
             ComponentHandle<Slider>& slider, ComponentHandle<Text>& number) {
  SceneObject* row = Ui::CreateRect(card, name, {0.0f, 1.0f}, {24, y}, {352, 62});
  CreateLabel(row, "Label", label, {0.0f, 1.0f}, {0, 0}, {200, 30}, 21, Ink(), TextAnchor::MiddleLeft, FontFace::Bold);
  Text* value = CreateLabel(row, "Value", "", {1.0f, 1.0f}, {-56, 0}, {140, 30}, 22, Gold(), TextAnchor::MiddleRight,
                            FontFace::Bold);
  CreateLabel(row, "Unit", unit, {1.0f, 1.0f}, {0, 0}, {52, 30}, 20, Ink(), TextAnchor::MiddleLeft);
  // A bar, not a control: the figures are read, never set, here.
  SceneObject* track = Ui::CreateRect(row, "Bar", {0.0f, 0.0f}, {0, 4}, {352, 14});
  Ui::AddImage(track, Rgba(0x000000, 0.45f), SpriteShape::RoundedRectangle, 7)->RaycastTarget = false;
  SceneObject* fill = Ui::CreateStretched(track, "Fill");
  // Both x anchors sit at the left edge, so the fill starts without width; it is the slider's
  // FillRect that shows the value.
  fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
  Ui::AddImage(fill, Gold(), SpriteShape::RoundedRectangle, 7)->RaycastTarget = false;
  auto* bar = track->AddComponent<Slider>();
  bar->MinValue = 0.0f;
  bar->MaxValue = maxValue;
  bar->Interactable = false;
  bar->FillRect = fill->Handle();
  slider = bar->HandleAs<Slider>();
  number = value->HandleAs<Text>();
}

}  // namespace

// The menu's truck figure lists must be filled before this runs, since each bar's range is worked
// out once from them and does not follow later changes. The panel is built whole, its handles are
// stored in the menu, and it is then left hidden.
void BuildGaragePanel(MenuSceneParts& parts) {
  GamePlayUIController& m = *parts.menu;
  // The button callbacks keep this handle rather than the reference above, and look it up at each
  // press. If the menu is gone by then, the press does nothing.
  const Menu menu = m.HandleAs<GamePlayUIController>();
  SceneObject* panel = Ui::CreateStretched(parts.canvas, "TruckUpgradePanel");

  Button* back = CreateIconButton(panel, "Back", Icons::ArrowLeft, {0.0f, 1.0f}, {24, -20}, Danger());
  OnClick(back, [menu] {
    if (auto* mm = menu.Get()) mm->BackFrom("Truck");
  });
  Text* title = CreateLabel(panel, "Title", "", {0.0f, 1.0f}, {120, -28}, {440, 64}, 40, Rgba(0xFFF4E0),
                            TextAnchor::MiddleLeft, FontFace::Bold);
  // The title is created empty; the menu gets its handle so that the text can be set for the truck
  // on view.
  m.CurrentTruckNmbrText = title->HandleAs<Text>();
  BuildGaragePanelGold(parts, panel);

  SceneObject* stats = CreateCard(panel, "Stats", {0.0f, 0.5f}, {24, 10}, {400, 420});
  SlideIn(stats, {-500, 0});
  CreateLabel(stats, "Heading", "TRUCK FIGURES", {0.0f, 1.0f}, {24, -18}, {352, 40}, 26, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  // Rows are 62 high and start 68 apart, which leaves 6 between them. The fifth ends at 346 + 62 =
  // 408 in a card 420 high, so a sixth row needs a taller card.
  StatRow(stats, "Weight", "WEIGHT", "kg", -74, Top(m.TruckWeight), m.TruckWeightSlider, m.TruckWeightText);
  StatRow(stats, "Speed", "TOP SPEED", "km/h", -142, Top(m.TruckSpeed), m.TruckSpeedSlider, m.TruckSpeedText);
  StatRow(stats, "Torque", "TORQUE", "N·m", -210, Top(m.TruckTorque), m.TruckTorqueSlider, m.TruckTorqueText);
  StatRow(stats, "Rpm", "ENGINE", "rpm", -278, Top(m.TruckRpm), m.TruckRpmSlider, m.TruckRpmText);
  StatRow(stats, "Fuel", "FUEL TANK", "L", -346, Top(m.TruckFuelCapacity), m.TruckFuelCapacitySlider,
          m.TruckFuelCapacityText);

  // Paging and the truck's action along the bottom, under the truck.
  SceneObject* bar = Ui::CreateRect(panel, "Actions", {1.0f, 0.0f}, {-24, 24}, {560, 96});
  // The bar's 560 units hold a 96 wide button at each end and the 320 wide action in the middle,
  // which leaves a gap of 24 on either side of it.
  Button* previous = CreateIconButton(bar, "Previous", Icons::ChevronLeft, {0.0f, 0.5f}, {0, 0}, Neutral(), 96);
  Button* next = CreateIconButton(bar, "Next", Icons::ChevronRight, {1.0f, 0.5f}, {0, 0}, Neutral(), 96);
  OnClick(previous, [menu] {
    if (auto* mm = menu.Get()) mm->TViewTrucks(-1);
  });
  OnClick(next, [menu] {
    if (auto* mm = menu.Get()) mm->TViewTrucks(+1);
  });
  Button* select = CreateBigButton(bar, "Select", "SELECT", std::string(Icons::Check), {0.5f, 0.5f}, {0, 0},
                                   {320, 96}, Go(), 32);
  OnClick(select, [menu] {
    if (auto* mm = menu.Get()) mm->TSelectThisTruck();
  });
  // "Select", "Selected" and "BuyWithCash" take up the same place and size, so no more than one
  // should be active at a time. This one has no Button, as there is nothing to press for the truck
  // in use.
  SceneObject* selected = Ui::CreateRect(bar, "Selected", {0.5f, 0.5f}, {0, 0}, {320, 96});
  Ui::AddImage(selected, Rgba(0x000000, 0.45f), SpriteShape::RoundedRectangle, 28);
  CreateLabel(selected, "Text", "IN USE", {0.5f, 0.5f}, {0, 0}, {300, 60}, 32, Gold(), TextAnchor::MiddleCenter,
              FontFace::Bold);

  // The price is the first text under the unlock button, as the garage writes it there.
  SceneObject* buy = Ui::CreateRect(bar, "BuyWithCash", {0.5f, 0.5f}, {0, 0}, {320, 96});
  Ui::AddImage(buy, Rgba(0xC98A1B), SpriteShape::RoundedRectangle, 28);
  auto* buyButton = buy->AddComponent<Button>();
  // Keep this label ahead of the coin and the caption, and add new ones after them; otherwise the
  // price would be written over another text.
  CreateLabel(buy, "Price", "", {1.0f, 0.5f}, {-60, 0}, {120, 60}, 32, {1, 1, 1, 1}, TextAnchor::MiddleRight,
              FontFace::Bold);
  CreateLabel(buy, "Coin", std::string(Icons::Gold), {1.0f, 0.5f}, {-16, 0}, {40, 60}, 30, {1, 1, 1, 1},
              TextAnchor::MiddleCenter, FontFace::Icons);
  CreateLabel(buy, "Caption", "UNLOCK", {0.0f, 0.5f}, {20, 0}, {160, 60}, 30, {1, 1, 1, 1}, TextAnchor::MiddleLeft,
              FontFace::Bold);
  OnClick(buyButton, [menu] {
    if (auto* mm = menu.Get()) mm->TPurchaseThisTruckWithCash();
  });

  // These handles let the menu switch between the three stacked actions; this function leaves all
  // three active. For the select button it is the scene object that is stored, not the Button
  // component.
  m.SelectTruckObj = select->Object().Handle();
  m.SelectedTruckObj = selected->Handle();
  m.BuyWithCashObj = buy->Handle();
  m.TruckUpgradePanel = panel->Handle();
  // Switches off the panel with everything under it in one step, without touching the children's
  // own active flags.
  panel->SetActive(false);
}

}  // namespace dm
