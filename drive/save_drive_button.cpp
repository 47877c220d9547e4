/*
 * Turns a click into a saved recording and shows the outcome in the button's own text. OnCreate
 * sets the resting caption and hooks the click to SaveDrive, which writes the result and starts
 * CaptionCo to bring the resting caption back.
 */
#include "drive/save_drive_button.h"

#include <any>

#include "core/audio_controller.h"
#include "drive/drive_replay.h"
#include "drive/drive_seeds.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

constexpr const char* kCaption = "SAVE DRIVE";

void SetCaption(SceneObject& button, const char* text) {
  if (SceneObject* caption = button.FindChild("Text"))
    if (Text* t = caption->GetComponent<Text>()) t->Content = text;
}

}  // namespace

SaveDriveButton::SaveDriveButton() {
  DefineSequence("CaptionCo", [this](const std::any&) { return CaptionCo(); });
}

void SaveDriveButton::OnCreate() {
  SetCaption(Object(), kCaption);
  if (Button* button = Object().GetComponent<Button>())
    button->OnClick.AddListener([handle = HandleAs<SaveDriveButton>()] {
      // The listener captures a handle, not this, so a click after the component is gone does
      // nothing.
      if (SaveDriveButton* self = handle.Get()) self->SaveDrive();
    });
}

void SaveDriveButton::SaveDrive() {
  if (DriveSeeds::Of(GetEngine()).Replaying) return;
  AudioController::Instance()->PlaySFX("BtnClick");
  std::string error;
  const bool saved = SaveLastDrive(GetEngine(), &error).has_value();
  if (!saved) Log::Error("replay", "the drive could not be saved: " + error);
  SetCaption(Object(), saved ? "DRIVE SAVED" : "NOT SAVED");
  // A second click within 2.5 seconds restarts the wait; otherwise the first countdown would wipe
  // the newer result early.
  StopSequence("CaptionCo");
  StartSequence("CaptionCo");
}

Sequence SaveDriveButton::CaptionCo() {
  // Real time: the pause panel stops game time.
  co_await WaitRealSeconds(2.5);
  SetCaption(Object(), kCaption);
}

}  // namespace dm
