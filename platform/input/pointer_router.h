#pragma once
// Mouse buttons and fingers become presses, releases and clicks on interface widgets.
//
// A press goes to the topmost raycast-target graphic under the pointer; the nearest button or
// slider on that object or its parents takes it, if it can interact (one that cannot still
// blocks what lies below). Each pointer keeps what it pressed: the button gets its release
// wherever the pointer goes up, and a click when it goes up over the same button; a slider
// follows the pointer's x until it goes up (a rotary one turns with the pointer round its
// centre, from where it was grabbed), and is marked held meanwhile. A press over no widget drags the camera instead
// (InputState::DragDelta). Several fingers work at once, each on its own widget.
#include <map>

#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace dm {

class Button;
class Slider;
class UiLayout;

struct PointerTarget {
  ObjectHandle Hit;                   // the raycast-target object under the pointer
  ComponentHandle<Button> ButtonHit;  // the button it belongs to, if any
  ComponentHandle<Slider> SliderHit;  // or the slider
};

class PointerRouter {
 public:
  // Pixels of the drawable, y down. The layout must be this moment's (build it fresh: a click
  // handler may just have opened a panel).
  void Down(const UiLayout& layout, int pointerId, glm::vec2 pixel);
  void Move(const UiLayout& layout, int pointerId, glm::vec2 pixel);
  void Up(const UiLayout& layout, int pointerId, glm::vec2 pixel);
  // Lets go of everything without clicks (the window lost focus mid-press).
  void CancelAll();

  bool IsDown(int pointerId) const { return captures_.find(pointerId) != captures_.end(); }
  bool AnyDown() const { return !captures_.empty(); }
  // Whether some pointer is held on a widget (rather than dragging the camera).
  bool AnyOnWidget() const;

  static PointerTarget Resolve(const UiLayout& layout, glm::vec2 pixel);
  // Sets a slider from a pointer's x over its sliding area.
  static void DragSlider(const UiLayout& layout, Slider& slider, glm::vec2 pixel);

 private:
  struct Capture {
    ComponentHandle<Button> PressedButton;
    ComponentHandle<Slider> DraggedSlider;
    bool Camera = false;
    glm::vec2 Last{0.0f};
    // A rotary slider: its value when grabbed, the pointer's last angle round the centre and
    // the degrees turned since the grab (unwrapped, so a turn past half a circle adds up).
    float GrabValue = 0.0f;
    float LastAngle = 0.0f;
    float Turned = 0.0f;
    bool HasAngle = false;
  };
  static void TurnSlider(const UiLayout& layout, Slider& slider, Capture& capture, glm::vec2 pixel);
  std::map<int, Capture> captures_;
};

}  // namespace dm
