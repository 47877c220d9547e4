// The drive's copy of the control operations: the side selector and the control-type buttons
// of the pause menu's control section. Unlike the menu's copy it also has the on-screen
// controls (DriveControlsLayout, shared with the tutorial) laid out after every change, and
// marks the chosen type by the button's shadow and outline effects.
#include "core/audio_controller.h"
#include "core/control_side_pictures.h"
#include "core/steering_scheme.h"
#include "drive/controls/drive_controls_layout.h"
#include "drive/play_controller.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_effects.h"
#include "platform/prefs/preference_store.h"

namespace dm {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
void PlayClick() { AudioController::Instance()->PlaySFX("BtnClick"); }

}  // namespace

void PlayController::ChangeControlSide(int LeftOrRight) {
  PlayClick();
  CurrentControlSide += LeftOrRight;
  PreferenceStore& prefs = PreferenceStore::Current();
  auto show = [this, &prefs](const char* stored, const char* shown, bool left) {
    prefs.SetString("ControlSide", stored);
    WriteText(ControlSideText, shown);
    ChangeControlSideColor(left ? kRed : kWhite, left ? kWhite : kRed);
  };
  switch (CurrentControlSide) {
    case 0:
      show("Right", "RIGHT", false);
      CurrentControlSide = 2;
      break;
    case 1: show("Left", "LEFT", true); break;
    case 2: show("Right", "RIGHT", false); break;
    case 3:
      show("Left", "LEFT", true);
      CurrentControlSide = 1;
      break;
    default: break;
  }
  SetControlSides();
  SetControlBtnsPositions();
}

void PlayController::ChangeControlSideColor(glm::vec4 FirstImageColor, glm::vec4 SecondImageColor) {
  TintControlSideOptions(ControlSideBg, FirstImageColor, SecondImageColor);
}

void PlayController::SetControlSides() {
  ShowStoredControlSide({ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder});
}

void PlayController::SetVehicleControl(const std::string& control) {
  PlayClick();
  if (ChooseSteeringScheme(control)) SetControlBtns(control == "Arrows", control == "Steering", control == "Tilt");
  SetControlBtnsPositions();
}

void PlayController::SetControlBtns(bool arrows, bool steering, bool tilt) {
  const std::pair<ComponentHandle<Button>, bool> rows[] = {{ArrowsBtn, arrows}, {SteeringBtn, steering}, {TiltBtn, tilt}};
  for (const auto& [handle, chosen] : rows) {
    Button* button = handle.Get();
    if (!button) continue;
    button->Interactable = !chosen;
    // Outline derives from Shadow: one walk finds both.
    for (Shadow* effect : button->Object().GetComponents<Shadow>()) effect->SetEnabled(chosen);
  }
}

void PlayController::SetControlBtnsPositions() {
  if (DriveControlsLayout* controls = Controls()) controls->Layout();
}

DriveControlsLayout* PlayController::Controls() {
  if (!controls_.Get())
    if (auto* found = GetEngine().FindObjectOfType<DriveControlsLayout>(true)) controls_ = found->HandleAs<DriveControlsLayout>();
  return controls_.Get();
}

void PlayController::ApplyStoredControlScheme() {
  PreferenceStore& prefs = PreferenceStore::Current();
  // The stored scheme becomes the run's mode the way the tutorial's does, before the side's
  // step lays the controls out.
  if (DriveControlsLayout* controls = Controls()) controls->ApplyStoredScheme();
  CurrentControlSide = prefs.GetString("ControlSide") == "Left" ? 1 : 2;
  ChangeControlSide(0);
  const std::string scheme = prefs.GetString("SteeringControl");
  if (scheme == "Arrows") SetControlBtns(true, false, false);
  else if (scheme == "Steering") SetControlBtns(false, true, false);
  else if (scheme == "Tilt") SetControlBtns(false, false, true);
}

bool PlayController::OnControlBtnClick(const std::string& btnname) {
  if (btnname != "Control" && btnname != "JobDetails") return false;
  PlayClick();
  ShowObject(ControlSideSection, btnname == "Control");
  ShowObject(PauseJobDescriptionSection, btnname == "JobDetails");
  return true;
}

}  // namespace dm
