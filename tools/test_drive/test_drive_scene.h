#pragma once
// The developer's test drive: the garage's mid-size truck on open rolling ground with a dirt
// track loop, mud, a pond, trees, rocks, fences and a fuel station, under the sky, with the
// chase camera, the on-screen driving controls and the developer's keys (see
// test_drive_controller.h). Load it with `dunmarrow --scene TestDrive`.
#include <string_view>

namespace dm {

class AutomationDriver;
class Engine;

inline constexpr std::string_view kTestDriveSceneName = "TestDrive";

// Registers the scene "TestDrive" (assets/scenes/test_drive.json). Trucks come from the resources "Vehicles/Vehicle (N)":
// when the scene loads and the game has registered none, the garage's default trucks are
// registered then.
void RegisterTestDriveScene(Engine& engine);

// The test drive's automation, for scripts in the window and headless:
//   drive THROTTLE STEER SECONDS [BRAKE]  hold the active truck's pedals and wheel that long
//                                         (throttle, brake 0..1, steer -1..1), then let go
//   truck-engine on|off                   start or kill the engine
//   truck-place X Z HEADING               stand the truck at rest on the ground there
//   dev-key KEY                           press a developer key (F1 F2 F3 C E L M R)
//   expect-truck-moved METRES             fails unless the truck stands at least that far
//                                         (across the ground) from where it was last placed
//   print truck                           position, speedKmh, forwardKmh, rpm, gear, fuel,
//                                         engine, drag, wheelsOnGround, headlights, moved
//   print test-drive                      time, timeName, day, sunElevation, weather,
//                                         camera, quality
void RegisterTestDriveAutomation(AutomationDriver& driver);

}  // namespace dm
