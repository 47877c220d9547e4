#pragma once
// The player's driving input from every device at once: keyboard (arrows or WASD, Space for the
// hand brake, unless the game binds other keys), game controller (left stick, triggers, A for
// the hand brake), the package's on-screen controls and, in tilt mode, the device's tilt.
// Whatever asks for more wins.
#include <string>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {

class Engine;
struct DriverInput;
class VehicleMobileControls;

// Which keys, controller buttons and axes drive. Kept in the engine's services; the game may
// replace them from its own key map.
struct DrivingBindings {
  std::vector<std::string> ThrottleKeys{"Up", "W"};
  std::vector<std::string> BrakeKeys{"Down", "S"};
  std::vector<std::string> SteerLeftKeys{"Left", "A"};
  std::vector<std::string> SteerRightKeys{"Right", "D"};
  std::vector<std::string> HandBrakeKeys{"Space"};
  std::vector<std::string> HandBrakePadButtons{"A"};
  PadAxis ThrottleAxis = PadAxis::TriggerRight;
  PadAxis BrakeAxis = PadAxis::TriggerLeft;
  PadAxis SteerAxis = PadAxis::LeftX;

  static DrivingBindings& Of(Engine& engine);
  static const DrivingBindings& Current();  // the defaults when no engine is in use
};

// Tilt of this many degrees from level steers to full lock.
inline constexpr float TiltFullLockDegrees = 25.0f;

DriverInput CombinePlayerInput(const InputState& input, const VehicleMobileControls* controls, MobileControllerMode mode,
                               const DrivingBindings& bindings = {});
// The process's input, the active on-screen controls and the run's mode.
DriverInput ReadPlayerDriverInput();

}  // namespace dm
