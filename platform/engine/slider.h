#pragma once
// A horizontal slider. Its fill and handle children follow the value by their anchors, so a
// slider looks right headless and in the window alike.
//
// A rotary slider is a knob or a wheel: the pointer that holds it turns it round its rect's
// centre, and RotaryDegrees of turn (clockwise on screen) take it from the middle of its range
// to MaxValue. The pointer router marks a slider held from the press to the release.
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
  bool Rotary = false;
  float RotaryDegrees = 140.0f;

  // A pointer holds it (set by the pointer router); a wheel springs back once let go.
  bool IsHeld() const { return held_; }
  void SetHeld(bool held) { held_ = held; }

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
  bool held_ = false;
};

}  // namespace dm
