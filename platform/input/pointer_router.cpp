/*
 * Follows each pointer from press to release through a Capture stored under its id. Down resolves
 * what lies under the pointer and decides once whether it holds a button, a slider, the camera or
 * nothing; Move and Up then act on that capture, wherever the pointer has gone. Up resolves again
 * only to decide on a click. Camera drags are reported through the current engine's InputState,
 * whose Dragging flag is shared by all pointers.
 */
#include "platform/input/pointer_router.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/input/input_state.h"
#include "platform/input/ui_layout.h"

namespace dm {

PointerTarget PointerRouter::Resolve(const UiLayout& layout, glm::vec2 pixel) {
  PointerTarget target;
  const UiNode* hit = layout.HitTest(pixel);
  if (!hit) return target;
  target.Hit = hit->Object->Handle();
  // Climbs from the graphic to its ancestors, so a press on a button's label finds the button. The
  // nearest widget ends the climb even if it cannot interact; its ancestors never get the press in
  // its place.
  for (const UiNode* node = hit; node; node = node->Parent >= 0 ? &layout.Nodes()[static_cast<std::size_t>(node->Parent)] : nullptr) {
    if (node->ButtonPart) {
      target.ButtonHit = node->ButtonPart->HandleAs<Button>();
      break;
    }
    if (node->SliderPart) {
      target.SliderHit = node->SliderPart->HandleAs<Slider>();
      break;
    }
  }
  return target;
}

void PointerRouter::DragSlider(const UiLayout& layout, Slider& slider, glm::vec2 pixel) {
  // The handle and the fill move inside their parents' rects: that is the sliding area.
  const SceneObject* area = &slider.Object();
  if (const SceneObject* handle = slider.HandleRect.Get(); handle && handle->Parent())
    area = handle->Parent();
  else if (const SceneObject* fill = slider.FillRect.Get(); fill && fill->Parent())
    area = fill->Parent();
  const UiNode* node = layout.Find(area);
  // The area may be missing from the layout, for example when it is inactive; the slider's own
  // rect then serves.
  if (!node) node = layout.Find(&slider.Object());
  if (!node || node->Rect.Size.x <= 0.0f) return;
  // With an area starting at x = 200 and 400 wide, a pointer at 300 gives 0.25. Beyond either end
  // the value stays at that end.
  slider.SetNormalizedValue(std::clamp((pixel.x - node->Rect.Min.x) / node->Rect.Size.x, 0.0f, 1.0f));
}

void PointerRouter::TurnSlider(const UiLayout& layout, Slider& slider, Capture& capture, glm::vec2 pixel) {
  const UiNode* node = layout.Find(&slider.Object());
  if (!node || node->Rect.Size.x <= 0.0f) return;
  const glm::vec2 offset = pixel - node->Rect.Center();
  // Right at the centre the angle means nothing: wait for the pointer to leave it.
  if (glm::length(offset) < 0.08f * std::min(node->Rect.Size.x, node->Rect.Size.y)) return;
  // Degrees clockwise on screen from straight up (pixels run y down).
  const float angle = glm::degrees(std::atan2(offset.x, -offset.y));
  // The first angle is only remembered, so grabbing a wheel does not make it jump towards the
  // pointer.
  if (capture.HasAngle) {
    float step = angle - capture.LastAngle;
    // The angle wraps at straight down: going from 170 to -170 degrees reads as -340, and adding
    // 360 gives the real step of 20.
    if (step > 180.0f) step -= 360.0f;
    if (step < -180.0f) step += 360.0f;
    capture.Turned += step;
  }
  capture.LastAngle = angle;
  capture.HasAngle = true;
  // RotaryDegrees of turning covers half the range: from -1 to 1 with 90 degrees, a turn of 45
  // adds 0.5.
  const float halfRange = 0.5f * (slider.MaxValue - slider.MinValue);
  const float degrees = slider.RotaryDegrees > 0.0f ? slider.RotaryDegrees : 1.0f;
  slider.SetValue(capture.GrabValue + capture.Turned / degrees * halfRange);
  // Turned past the stop: the grab moves so that turning back moves the wheel at once.
  const float stopped = slider.Value();
  capture.GrabValue = stopped;
  // GrabValue already holds this turn; keeping Turned would add it again on the next move.
  capture.Turned = 0.0f;
}

void PointerRouter::Down(const UiLayout& layout, int pointerId, glm::vec2 pixel) {
  if (IsDown(pointerId)) Up(layout, pointerId, pixel);  // a lost release: never leave a button held
  Capture capture;
  capture.Last = pixel;
  const PointerTarget target = Resolve(layout, pixel);
  if (!target.Hit.Get()) {
    capture.Camera = true;
    InputState::Current().Dragging = true;
  } else if (Button* button = target.ButtonHit.Get()) {
    if (button->Press()) capture.PressedButton = target.ButtonHit;
  } else if (Slider* slider = target.SliderHit.Get()) {
    if (slider->CanInteract()) {
      capture.DraggedSlider = target.SliderHit;
      slider->SetHeld(true);
      if (slider->Rotary) {
        capture.GrabValue = slider->Value();
        TurnSlider(layout, *slider, capture, pixel);
      } else {
        DragSlider(layout, *slider, pixel);
      }
    }
  }
  // Stored even if no widget took the press. A pointer put down on a plain panel or a disabled
  // button so counts for AnyOnWidget and does not drag the camera.
  captures_[pointerId] = capture;
}

void PointerRouter::Move(const UiLayout& layout, int pointerId, glm::vec2 pixel) {
  auto it = captures_.find(pointerId);
  if (it == captures_.end()) return;
  Capture& capture = it->second;
  if (capture.Camera) InputState::Current().DragDelta += pixel - capture.Last;
  // A slider disabled in mid-drag stops following but stays captured, so Up still clears its held
  // mark.
  if (Slider* slider = capture.DraggedSlider.Get(); slider && slider->CanInteract()) {
    if (slider->Rotary) TurnSlider(layout, *slider, capture, pixel);
    else DragSlider(layout, *slider, pixel);
  }
  capture.Last = pixel;
}

void PointerRouter::Up(const UiLayout& layout, int pointerId, glm::vec2 pixel) {
  auto it = captures_.find(pointerId);
  if (it == captures_.end()) return;
  const Capture capture = it->second;
  // Copied first, as erasing destroys the entry, and erased before the check below so that this
  // pointer no longer counts as a camera drag. Another finger may still be dragging.
  captures_.erase(it);
  if (capture.Camera) {
    InputState::Current().DragDelta += pixel - capture.Last;
    InputState::Current().Dragging = std::any_of(captures_.begin(), captures_.end(), [](const auto& c) { return c.second.Camera; });
  }
  if (Slider* slider = capture.DraggedSlider.Get()) slider->SetHeld(false);
  if (Button* button = capture.PressedButton.Get()) {
    button->Release();
    // The release may have changed the screen; the click goes by what is under the pointer now.
    const PointerTarget target = Resolve(layout, pixel);
    if (target.ButtonHit == capture.PressedButton) button->Click();
  }
}

// With the captures gone, a later Up for one of these pointers finds nothing and cannot click.
void PointerRouter::CancelAll() {
  for (auto& [id, capture] : captures_) {
    if (Button* button = capture.PressedButton.Get()) button->Release();
    if (Slider* slider = capture.DraggedSlider.Get()) slider->SetHeld(false);
  }
  captures_.clear();
  InputState::Current().Dragging = false;
}

bool PointerRouter::AnyOnWidget() const {
  return std::any_of(captures_.begin(), captures_.end(), [](const auto& c) { return !c.second.Camera; });
}

}  // namespace dm
