#pragma once
// A horizontal slider. Its fill and handle children follow the value by their anchors, so a
// slider looks right headless and in the window alike.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/signal.h"

namespace dm {

class Slider : public Component {
 public:
  float MinValue = 0.0f;
  float MaxValue = 1.0f;
  bool WholeNumbers = false;
  bool Interactable = true;
  ObjectHandle FillRect;    // its AnchorMax.x follows the normalised value
  ObjectHandle HandleRect;  // its anchors' x follow the normalised value
  Signal<float> OnValueChanged;

  float Value() const { return value_; }
  float NormalizedValue() const;
  // Clamps (and rounds for whole numbers); notifies listeners when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float normalized) { SetValue(MinValue + normalized * (MaxValue - MinValue)); }
  bool CanInteract() const { return Interactable && IsActiveAndEnabled(); }

  void OnCreate() override { UpdateVisuals(); }

 private:
  float Clamp(float value) const;
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace dm
