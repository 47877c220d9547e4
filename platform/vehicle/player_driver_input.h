#pragma once
// The player's driving input from every device at once: keyboard (arrows or WASD, Space for the
// hand brake), game controller (left stick, triggers, A for the hand brake), the package's
// on-screen controls and, in tilt mode, the device's tilt. Whatever asks for more wins.
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {

struct DriverInput;
struct InputState;
class VehicleMobileControls;

// Tilt of this many degrees from level steers to full lock.
inline constexpr float TiltFullLockDegrees = 25.0f;

DriverInput CombinePlayerInput(const InputState& input, const VehicleMobileControls* controls, MobileControllerMode mode);
// The process's input, the active on-screen controls and the run's mode.
DriverInput ReadPlayerDriverInput();

}  // namespace dm
