#pragma once
// The package's own on-screen driving controls: a gas pedal, a brake pedal, a hand brake, two
// arrow buttons and a steering wheel. It shows the steering controls of the run's mobile controller mode
// (arrows, wheel, or none for tilt) and turns what the player holds into driver input; the
// game only moves the rectangles (their anchors and positions) where its layout wants them.
//
// The wheel is a rotary slider from -1 (full left) to +1 (full right): the finger that grabs
// it turns it round its centre, and it springs back to the middle once that finger lets go.
// Each control follows only the pointer that pressed it, so gas, wheel and hand brake can be
// held by three fingers at once.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {

class SceneObject;

class VehicleMobileControls final : public Component {
 public:
  // Builds the controls under `parent` (an interface rect under a canvas): the object
  // "VehicleControls" stretched over it, holding "Gas", "Brake", "Handbrake", "LeftArrow",
  // "RightArrow" and "Steering" at default corners.
  static VehicleMobileControls* Create(SceneObject* parent);

  // The controls' objects (the game places them); found by name when left null.
  ObjectHandle Gas;
  ObjectHandle Brake;
  ObjectHandle Handbrake;
  ObjectHandle LeftArrow;
  ObjectHandle RightArrow;
  ObjectHandle Steering;
  // The image turned with the wheel (a child of Steering).
  ObjectHandle SteeringWheelImage;

  bool ShowBrakePedal = true;
  float WheelTurnDegrees = 140.0f;  // how far the wheel picture turns at full lock
  float WheelReturnRate = 3.5f;     // per second, in the wheel's -1..1 range

  bool IsGasHeld() const;
  bool IsBrakeHeld() const;
  bool IsHandbrakeHeld() const;
  // The steering of the given mode's on-screen controls (0 for tilt, which has none).
  float SteerFor(MobileControllerMode mode) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ShowForMode(MobileControllerMode mode);
  void ReturnWheel(double dt);
};

}  // namespace dm
