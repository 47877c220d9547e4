#include "platform/input/input_state.h"

namespace dm {

void InputState::BeginFrame() {
  KeysPressed.clear();
  PadButtonsPressed.clear();
  DragDelta = glm::vec2(0.0f);
  Scroll = 0.0f;
}

void InputState::ReleaseAll() {
  BeginFrame();
  KeysHeld.clear();
  PadButtonsHeld.clear();
  PadAxes.fill(0.0f);
  Dragging = false;
}

InputState& InputState::Current() {
  static InputState state;
  return state;
}

NavigationOptions& NavigationOptions::Current() {
  static NavigationOptions options;
  return options;
}

}  // namespace dm
