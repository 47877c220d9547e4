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

// Registers the scene "TestDrive". Trucks come from the resources "Vehicles/Vehicle (N)":
// when the scene loads and the game has registered none, the garage's default trucks are
// registered then.
void RegisterTestDriveScene(Engine& engine);
void BuildTestDriveScene(Engine& engine);

// The test drive's automation (docs/automation.md has the list): `drive`, `truck-engine`,
// `truck-place`, `dev-key`, `expect-truck-moved`, and the queries `truck` and `test-drive`.
void RegisterTestDriveAutomation(AutomationDriver& driver);

}  // namespace dm
