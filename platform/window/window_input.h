#pragma once
// SDL's input events into the game: keys, buttons, sticks and tilt into InputState; mouse and
// fingers to the pointer router; Tab, arrows, d-pad, confirm and back to the focus navigator.
// Every event that reaches a widget is hit-tested against a layout built at that moment, so a
// panel opened by the previous event is already there for the next.
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/input/focus_navigator.h"
#include "platform/input/pointer_router.h"
#include "platform/input/ui_layout.h"

namespace dm {

class Engine;
class SdlWindow;

class WindowInput {
 public:
  WindowInput(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {}

  // Before each frame's events: clears one-frame input.
  void BeginFrame();
  void HandleEvent(const SDL_Event& event);
  // The window lost focus: nothing stays held.
  void FocusLost();

  FocusNavigator& Focus() { return focus_; }
  const FocusNavigator& Focus() const { return focus_; }
  // The interface as it stands now, in drawable pixels.
  const UiLayout& FreshLayout();
  // Window points (SDL's mouse coordinates) to drawable pixels and back.
  glm::vec2 ToPixels(glm::vec2 point) const;
  glm::vec2 ToPoints(glm::vec2 pixel) const;

 private:
  void Key(const SDL_KeyboardEvent& key, bool down);
  void PadButton(SDL_GameControllerButton button, bool down);
  void PointerDown(int pointer, glm::vec2 pixel);
  void PointerMove(int pointer, glm::vec2 pixel);
  void PointerUp(int pointer, glm::vec2 pixel);
  int FingerPointer(SDL_FingerID finger, bool create);

  Engine& engine_;
  SdlWindow& window_;
  UiLayout layout_;
  bool layoutFresh_ = false;
  PointerRouter pointers_;
  FocusNavigator focus_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
  bool orbitWithRightButton_ = false;
  // A key or button pressed again within one frame (two quick taps on a slow frame): the
  // second press is handed to the next frame, so that a toggle pressed twice turns twice.
  std::vector<std::string> carriedKeyPresses_, carriedPadPresses_;
};

}  // namespace dm
