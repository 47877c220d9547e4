/*
 * Keeps a slider's value within its range and mirrors it into the fill and handle anchors. Both
 * setters clamp, store and redraw, but SetValue alone drops unchanged values and notifies
 * listeners, once the visuals are current.
 */
#include "platform/engine/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace dm {

float Slider::Clamp(float value) const {
  const float lo = std::min(MinValue, MaxValue);
  const float hi = std::max(MinValue, MaxValue);
  // NaN would pass through std::clamp, so it becomes the lower bound first.
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  return WholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide by zero. Reversed bounds work: from 10 to 0, a value of 2.5 gives
  // 0.75.
  if (MaxValue == MinValue) return 0.0f;
  return (value_ - MinValue) / (MaxValue - MinValue);
}

void Slider::SetValue(float value) {
  const float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  OnValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (SceneObject* fill = FillRect.Get())
    if (auto* rect = fill->GetComponent<RectTransform>()) rect->AnchorMax.x = t;
  if (SceneObject* handle = HandleRect.Get())
    if (auto* rect = handle->GetComponent<RectTransform>()) rect->AnchorMin.x = rect->AnchorMax.x = t;
}

}  // namespace dm
