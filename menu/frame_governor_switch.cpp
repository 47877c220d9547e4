/*
 * Keeps a button's caption in step with the stored frame-governor choice and flips that choice on
 * a click. No copy of it is held here, so creation, enabling and toggling share one refresh that
 * reads the setting.
 */
#include "menu/frame_governor_switch.h"

#include "core/audio_controller.h"
#include "core/frame_governor_setting.h"
#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"

namespace dm {

void FrameGovernorSwitch::OnCreate() {
  // The handle resolves to null once the component is gone, which makes a late click harmless.
  if (Button* button = Object().GetComponent<Button>())
    button->OnClick.AddListener([handle = HandleAs<FrameGovernorSwitch>()] {
      if (FrameGovernorSwitch* self = handle.Get()) self->Toggle();
    });
  ShowChoice();
}

// The choice may have changed behind it (the settings' reset).
void FrameGovernorSwitch::OnEnable() { ShowChoice(); }

void FrameGovernorSwitch::Toggle() {
  AudioController::Instance()->PlaySFX("BtnClick");
  SetFrameGovernorWanted(!FrameGovernorWanted());
  ShowChoice();
}

void FrameGovernorSwitch::ShowChoice() {
  if (SceneObject* caption = Object().FindChild("Text"))
    if (Text* text = caption->GetComponent<Text>()) text->Content = FrameGovernorWanted() ? "ON" : "OFF";
}

}  // namespace dm
