/*
 * Clears one-frame and held input separately, and finds or creates each engine's input and
 * navigation options in its services.
 */
#include "platform/input/input_state.h"

#include "platform/engine/engine.h"

namespace dm {

void InputState::BeginFrame() {
  KeysPressed.clear();
  PadButtonsPressed.clear();
  DragDelta = glm::vec2(0.0f);
  Scroll = 0.0f;
}

void InputState::ReleaseAll() {
  BeginFrame();
  ReleaseHeld();
}

// Tilt, HasTilt and PadConnected keep their values, since they describe the device rather than
// something being held.
void InputState::ReleaseHeld() {
  KeysHeld.clear();
  PadButtonsHeld.clear();
  PadAxes.fill(0.0f);
  Dragging = false;
}

InputState& InputState::Of(Engine& engine) { return engine.Services().FindOrEmplace<InputState>(); }
InputState& InputState::Current() { return Of(Engine::Current()); }

NavigationOptions& NavigationOptions::Of(Engine& engine) { return engine.Services().FindOrEmplace<NavigationOptions>(); }
NavigationOptions& NavigationOptions::Current() { return Of(Engine::Current()); }

}  // namespace dm
