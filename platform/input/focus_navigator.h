#pragma once
// Keyboard and game-controller focus on interface widgets.
//
// The widgets that can take focus are the interactable buttons and sliders a pointer could
// reach (the hit test at their centre lands on them, so nothing covers them), on the topmost
// canvas that has any. Tab walks them in draw order; arrows and the d-pad pick the nearest one
// in that direction; left and right step a focused slider instead. Confirm presses the focused
// button and clicks it on release; back clicks the topmost reachable button named "Back",
// "BackBtn" or "Close". The focus ring shows from the first navigation until a pointer is used.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace dm {

class Button;
class SceneObject;
class UiLayout;

enum class NavigationDirection { Up, Down, Left, Right };

class FocusNavigator {
 public:
  void Next(const UiLayout& layout, bool backwards);
  void Move(const UiLayout& layout, NavigationDirection direction);
  void ConfirmDown(const UiLayout& layout);
  void ConfirmUp(const UiLayout& layout);
  // Whether a back button took the click.
  bool Back(const UiLayout& layout);
  // A pointer was used: the ring hides. A press on a widget that can take focus moves the
  // focus there, so the next key goes on from what was touched.
  void PointerUsed(SceneObject* pressedWidget);
  // Forgets the focus (a scene change).
  void Reset();

  // The focused widget's object while it can still take focus, else nullptr.
  SceneObject* Focused(const UiLayout& layout) const;
  bool RingVisible() const { return ringVisible_; }

  // The objects (of a button or a slider) that can take focus now, in draw order.
  static std::vector<SceneObject*> Candidates(const UiLayout& layout);

 private:
  void Focus(SceneObject* object);
  // The current focus, or the first candidate when there is none (and the ring was hidden).
  SceneObject* EnsureFocus(const UiLayout& layout, const std::vector<SceneObject*>& candidates, bool backwards);

  ObjectHandle focused_;
  ComponentHandle<Button> confirming_;
  bool ringVisible_ = false;
};

}  // namespace dm
