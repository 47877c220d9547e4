#include "platform/engine/button.h"

#include "platform/engine/engine.h"

namespace dm {

bool Button::Press() {
  if (!CanInteract()) return false;
  pressed_ = true;
  OnPress.Invoke();
  return true;
}

bool Button::Release() {
  const bool wasPressed = pressed_;
  pressed_ = false;
  // A release always reaches a held button, even one that turned non-interactable meanwhile:
  // a gas pedal must never stick down.
  if (!wasPressed && !CanInteract()) return false;
  if (!IsActiveAndEnabled()) return wasPressed;
  OnRelease.Invoke();
  return true;
}

bool Button::Click() {
  if (!CanInteract()) return false;
  if (const ButtonClickTap* tap = GetEngine().Services().Find<ButtonClickTap>(); tap && tap->Observer)
    if (!tap->Observer(*this)) return false;
  OnClick.Invoke();
  return true;
}

glm::vec4 Button::CurrentTint() const {
  if (!Interactable) return DisabledTint;
  return pressed_ ? PressedTint : NormalTint;
}

}  // namespace dm
