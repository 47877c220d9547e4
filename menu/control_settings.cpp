// The settings screen's control section: which way the player steers (arrows, wheel or tilt)
// and on which side of the screen the steering sits. The drive has its own copy of these
// operations, which also lays out its on-screen controls.
#include "core/audio_controller.h"
#include "core/control_side_pictures.h"
#include "core/steering_scheme.h"
#include "menu/game_play_ui_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {
namespace {
// Tint of the side in use; the other side gets kWhite.
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
}  // namespace

// Steps between the two sides, 1 for left and 2 for right. LeftOrRight is expected to be -1 or 1:
// the sum then lies in 0 to 3 and the overshoots wrap, so 2 + 1 = 3 becomes left (1) and 1 - 1 = 0
// becomes right (2). Either step therefore flips the side.
void GamePlayUIController::ChangeControlSide(int LeftOrRight) {
  AudioController::Instance()->PlaySFX("BtnClick");
  CurrentControlSide += LeftOrRight;
  PreferenceStore& prefs = PreferenceStore::Current();
  auto show = [this](const char* shown, bool left) {
    if (Text* text = ControlSideText.Get()) text->Content = shown;
    ChangeControlSideColor(left ? kRed : kWhite, left ? kWhite : kRed);
  };
  switch (CurrentControlSide) {
    case 0:
    case 2:
      prefs.SetString("ControlSide", "Right");
      show("RIGHT", false);
      CurrentControlSide = 2;
      break;
    case 1:
    case 3:
      prefs.SetString("ControlSide", "Left");
      show("LEFT", true);
      CurrentControlSide = 1;
      break;
    default: break;
  }
  // This call passes no side on, so the preference has to be written before it.
  SetControlSides();
}

void GamePlayUIController::ChangeControlSideColor(glm::vec4 FirstImageColor, glm::vec4 SecondImageColor) {
  TintControlSideOptions(ControlSideBg, FirstImageColor, SecondImageColor);
}

void GamePlayUIController::SetControlSides() {
  ShowStoredControlSide({ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder});
}

void GamePlayUIController::SetVehicleControl(const std::string& control) {
  AudioController::Instance()->PlaySFX("BtnClick");
  // The buttons follow only if ChooseSteeringScheme returns true; otherwise they keep showing the
  // earlier scheme.
  if (ChooseSteeringScheme(control)) SetControlBtns(control == "Arrows", control == "Steering", control == "Tilt");
}

void GamePlayUIController::SetControlBtns(bool arrows, bool steering, bool tilt) {
  const std::pair<ComponentHandle<Button>, bool> rows[] = {{ArrowsBtn, arrows}, {SteeringBtn, steering}, {TiltBtn, tilt}};
  for (const auto& [handle, chosen] : rows) {
    Button* button = handle.Get();
    if (!button) continue;
    // The scheme in use cannot be pressed again, while the other two stay open to choice.
    button->Interactable = !chosen;
    // The mark is the button's fourth child, so the order of the children in the scene matters.
    if (SceneObject* mark = button->Object().GetChild(3)) mark->SetActive(chosen);
  }
}

// The menu's part of showing the settings: no sound, nothing stored.
void GamePlayUIController::ApplyStoredControls() {
  PreferenceStore& prefs = PreferenceStore::Current();
  const std::string side = prefs.GetString("ControlSide");
  // Also restores the number that ChangeControlSide steps from. A stored text other than these two
  // leaves number, label and tint as they are.
  if (side == "Left") {
    CurrentControlSide = 1;
    if (Text* text = ControlSideText.Get()) text->Content = "LEFT";
    ChangeControlSideColor(kRed, kWhite);
  } else if (side == "Right") {
    CurrentControlSide = 2;
    if (Text* text = ControlSideText.Get()) text->Content = "RIGHT";
    ChangeControlSideColor(kWhite, kRed);
  }
  SetControlSides();
  const std::string scheme = prefs.GetString("SteeringControl");
  if (scheme == "Arrows") {
    // The mode is set directly, since going through SetVehicleControl would play the click sound.
    SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
    SetControlBtns(true, false, false);
  } else if (scheme == "Steering") {
    SetMobileControllerMode(MobileControllerMode::SteeringWheel);
    SetControlBtns(false, true, false);
  } else if (scheme == "Tilt") {
    SetMobileControllerMode(MobileControllerMode::Tilt);
    SetControlBtns(false, false, true);
  }
}

}  // namespace dm
