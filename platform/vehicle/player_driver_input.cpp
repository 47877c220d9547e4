/*
 * Merges keyboard, controller, on-screen controls and tilt into one DriverInput.
 * ReadPlayerDriverInput fetches the current state of each source and hands it to
 * CombinePlayerInput, which looks up no global state itself. Pedals take the larger value, the
 * hand brake is on if any source holds it, and steering keeps the value of greatest magnitude
 * rather than a sum.
 */
#include "platform/vehicle/player_driver_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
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
  // Subtracting the zone before rescaling avoids a jump at its edge: 0.12 gives 0, 0.56 gives 0.5
  // and 1 still gives 1.
  return (value - std::copysign(StickDeadZone, value)) / (1.0f - StickDeadZone);
}

// On equal magnitudes a wins, so a source merged earlier beats a later one pulling equally hard
// the other way.
float Larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

bool AnyKey(const InputState& input, const std::vector<std::string>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return input.IsKeyHeld(key); });
}

}  // namespace

// The first call stores the defaults in the engine; later calls return that same object, so edits
// show in the next read.
DrivingBindings& DrivingBindings::Of(Engine& engine) { return engine.Services().FindOrEmplace<DrivingBindings>(); }

const DrivingBindings& DrivingBindings::Current() {
  static const DrivingBindings defaults;
  Engine* engine = Engine::CurrentOrNull();
  return engine ? Of(*engine) : defaults;
}

DriverInput CombinePlayerInput(const InputState& input, const VehicleMobileControls* controls, MobileControllerMode mode,
                               const DrivingBindings& bindings) {
  DriverInput out;
  // Left and right held together cancel to 0, leaving the steering to the other devices.
  const float keySteer = (AnyKey(input, bindings.SteerRightKeys) ? 1.0f : 0.0f) - (AnyKey(input, bindings.SteerLeftKeys) ? 1.0f : 0.0f);
  out.Throttle = AnyKey(input, bindings.ThrottleKeys) ? 1.0f : 0.0f;
  out.Brake = AnyKey(input, bindings.BrakeKeys) ? 1.0f : 0.0f;
  out.Steer = keySteer;
  out.HandBrake = AnyKey(input, bindings.HandBrakeKeys);

  // A controller's axes rest at zero until one reports, and are zeroed when it goes: they count
  // whether or not a controller was there when the game started.
  out.Throttle = std::max(out.Throttle, std::clamp(input.Axis(bindings.ThrottleAxis), 0.0f, 1.0f));
  out.Brake = std::max(out.Brake, std::clamp(input.Axis(bindings.BrakeAxis), 0.0f, 1.0f));
  out.Steer = Larger(out.Steer, DeadZone(input.Axis(bindings.SteerAxis)));
  for (const std::string& button : bindings.HandBrakePadButtons) out.HandBrake = out.HandBrake || input.IsPadButtonHeld(button);

  if (controls) {
    if (controls->IsGasHeld()) out.Throttle = 1.0f;
    if (controls->IsBrakeHeld()) out.Brake = 1.0f;
    if (controls->IsHandbrakeHeld()) out.HandBrake = true;
    out.Steer = Larger(out.Steer, controls->SteerFor(mode));
  }

  if (mode == MobileControllerMode::Tilt && input.HasTilt) {
    // Held in landscape, turning the device like a wheel moves gravity into its long (y) axis.
    const float full = StandardGravity * std::sin(TiltFullLockDegrees * 3.14159265f / 180.0f);
    // Here full is about 4.15, so a y of 2.07 gives half lock; a steeper tilt is held at 1.
    out.Steer = Larger(out.Steer, std::clamp(input.Tilt.y / full, -1.0f, 1.0f));
  }
  out.Steer = std::clamp(out.Steer, -1.0f, 1.0f);
  return out;
}

DriverInput ReadPlayerDriverInput() {
  return CombinePlayerInput(InputState::Current(), VehicleSceneManager::ActiveMobileControls(),
                            CurrentMobileControllerMode(), DrivingBindings::Current());
}

}  // namespace dm
