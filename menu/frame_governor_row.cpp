/*
 * Builds a settings row from a label and a button, and lets each click flip the stored
 * frame-governor choice. The caption is first written from the setting, and after a click from the
 * value that was just stored.
 */
#include "menu/frame_governor_row.h"

#include "core/audio_controller.h"
#include "core/frame_governor_setting.h"
#include "menu/menu_widgets.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

void ShowChoice(SceneObject& button, bool on) {
  if (SceneObject* caption = button.FindChild("Text"))
    if (Text* text = caption->GetComponent<Text>()) text->Content = on ? "ON" : "OFF";
}

}  // namespace

void FrameGovernorRow(SceneObject* section, float y) {
  using namespace MenuUi;
  SceneObject* row = Ui::CreateRect(section, "FrameGovernor", {0.0f, 1.0f}, {0, y}, {620, 96});
  CreateLabel(row, "Label", "AUTO QUALITY", {0.0f, 0.5f}, {0, 0}, {196, 60}, 21, Ink(), TextAnchor::MiddleLeft,
              FontFace::Bold)
      ->Wrap = false;
  Button* toggle = CreateBigButton(row, "Switch", "", "", {0.0f, 0.5f}, {296, 0}, {228, kTarget}, Neutral(), 30);
  ShowChoice(toggle->Object(), FrameGovernorWanted());
  // The listener keeps a handle, not a pointer, and resolves it after storing the setting. If the
  // button no longer resolves, the choice is still saved and the caption is left alone.
  OnClick(toggle, [object = toggle->Object().Handle()] {
    AudioController::Instance()->PlaySFX("BtnClick");
    const bool on = !FrameGovernorWanted();
    SetFrameGovernorWanted(on);
    if (SceneObject* button = object.Get()) ShowChoice(*button, on);
  });
}

}  // namespace dm
