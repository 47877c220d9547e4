#include "platform/vehicle/player_driver_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_mobile_controls.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

constexpr float StickDeadZone = 0.12f;
constexpr float StandardGravity = 9.81f;

float DeadZone(float value) {
  if (std::abs(value) < StickDeadZone) return 0.0f;
  return (value - std::copysign(StickDeadZone, value)) / (1.0f - StickDeadZone);
}

float Larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

DriverInput CombinePlayerInput(const InputState& input, const VehicleMobileControls* controls, MobileControllerMode mode) {
  DriverInput out;
  const bool up = input.IsKeyHeld("Up") || input.IsKeyHeld("W");
  const bool down = input.IsKeyHeld("Down") || input.IsKeyHeld("S");
  const float keySteer = ((input.IsKeyHeld("Right") || input.IsKeyHeld("D")) ? 1.0f : 0.0f) -
                         ((input.IsKeyHeld("Left") || input.IsKeyHeld("A")) ? 1.0f : 0.0f);
  out.Throttle = up ? 1.0f : 0.0f;
  out.Brake = down ? 1.0f : 0.0f;
  out.Steer = keySteer;
  out.HandBrake = input.IsKeyHeld("Space");

  if (input.PadConnected) {
    out.Throttle = std::max(out.Throttle, input.Axis(PadAxis::TriggerRight));
    out.Brake = std::max(out.Brake, input.Axis(PadAxis::TriggerLeft));
    out.Steer = Larger(out.Steer, DeadZone(input.Axis(PadAxis::LeftX)));
    out.HandBrake = out.HandBrake || input.IsPadButtonHeld("A");
  }

  if (controls) {
    if (controls->IsGasHeld()) out.Throttle = 1.0f;
    if (controls->IsBrakeHeld()) out.Brake = 1.0f;
    out.Steer = Larger(out.Steer, controls->SteerFor(mode));
  }

  if (mode == MobileControllerMode::Tilt && input.HasTilt) {
    // Held in landscape, turning the device like a wheel moves gravity into its long (y) axis.
    const float full = StandardGravity * std::sin(TiltFullLockDegrees * 3.14159265f / 180.0f);
    out.Steer = Larger(out.Steer, std::clamp(input.Tilt.y / full, -1.0f, 1.0f));
  }
  out.Steer = std::clamp(out.Steer, -1.0f, 1.0f);
  return out;
}

DriverInput ReadPlayerDriverInput() {
  return CombinePlayerInput(InputState::Current(), VehicleSceneManager::ActiveMobileControls(),
                            CurrentMobileControllerMode());
}

}  // namespace dm
