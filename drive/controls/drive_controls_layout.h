#pragma once
// On the on-screen controls' root (pieces/drive_controls.json, the object "DriveControls"):
// puts the pedals, the hand brake, the arrows, the wheel and the transparency toggle in the
// lower corners for the stored side ("ControlSide") and the run's steering mode. The drive and
// the tutorial both use it: the drive lays out again after every change in its pause menu,
// the tutorial applies the stored choices once at its start.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class DriveControlsLayout final : public Component {
 public:
  ObjectHandle Gas, Brake, Handbrake, LeftArrow, RightArrow, Steering, TransparencyToggle;
  // Reference pixels per layout unit of the on-screen offsets: the fixed offsets scaled so the
  // steering stays in the screen's outer third.
  float ControlLayoutUnit = 0.75f;

  // The controls placed for the stored side and the run's mode.
  void Layout();
  // The stored scheme ("SteeringControl": "Arrows", "Steering" or "Tilt") made the run's mode,
  // then laid out; with none stored the run's mode stays.
  void ApplyStoredScheme();
};

}  // namespace dm
