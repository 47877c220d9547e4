#pragma once
// A pressable widget. Pointer input (the renderer's) and the automation driver both end in
// Press / Release / Click; a button that is not interactable, or not active, ignores them.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace dm {

class Button;

// What a click passes on its way to the button's listeners, kept in the engine's services
// while someone listens: a drive's recorder notes each click, and a replay refuses the
// player's own clicks while it plays the recorded ones. Return false to swallow the click.
struct ButtonClickTap {
  std::function<bool(Button& button)> Observer;
};

class Button : public Component {
 public:
  bool Interactable = true;
  Signal<> OnClick;
  Signal<> OnPress;
  Signal<> OnRelease;
  glm::vec4 NormalTint{1.0f};
  glm::vec4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 DisabledTint{0.55f, 0.55f, 0.55f, 0.6f};

  bool CanInteract() const { return Interactable && IsActiveAndEnabled(); }
  bool IsPressed() const { return pressed_; }
  // Each returns whether the button took the event.
  bool Press();
  bool Release();
  bool Click();
  // The tint the renderer multiplies into the button's graphics.
  glm::vec4 CurrentTint() const;

  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace dm
