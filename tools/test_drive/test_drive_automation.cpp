// The test drive's automation commands: drive the truck without a window's keys, move it,
// press the developer's keys, and read what it is doing.
#include <cmath>
#include <optional>
#include <string>

#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/scene_object.h"
#include "platform/host/frame_runner.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/quality_settings.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tools/test_drive/test_drive_controller.h"
#include "tools/test_drive/test_drive_scene.h"

namespace dm {
namespace {

using Arguments = AutomationDriver::Arguments;

// Three decimals: enough for a script to compare, no float noise in the JSON.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

// Looked up on each call instead of being kept, so no pointer is held from one command to the
// next. The result can be null when the scene has no controller, and callers have to check it.
TestDriveController* Controller(Engine& engine) { return engine.FindObjectOfType<TestDriveController>(); }

// These strings match the enumerator names and go out in the JSON, so scripts may compare them;
// the HUD has its own wording. The empty string covers a value outside the enum.
const char* CameraName(VehicleCameraMode mode) {
  switch (mode) {
    case VehicleCameraMode::ThirdPerson: return "ThirdPerson";
    case VehicleCameraMode::FirstPerson: return "FirstPerson";
    case VehicleCameraMode::Wheel: return "Wheel";
  }
  return "";
}

// Straight-line distance over the ground from the last placement, not the length of the path
// driven. Height is left out, so 3 m along x and 4 m along z give 5 whatever the slope, and a
// truck that circles back reads near 0. Without a controller there is no placement to measure from
// and the result is 0.
float MovedFromPlacement(const TestDriveController* controller, const VehicleController& truck) {
  if (!controller) return 0.0f;
  const glm::vec3 d = truck.Object().GetTransform().Position() - controller->PlacedAt();
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// A missing truck is answered with an "error" member in place of the figures. A missing body or
// controller does not stop the answer: drag then reads 0, headlights false and moved 0, so those
// values alone do not prove that the part exists.
nlohmann::json TruckJson(Engine& engine) {
  VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle();
  if (!truck) return {{"error", "there is no truck to print (is the scene \"TestDrive\" loaded?)"}};
  const glm::vec3 p = truck->Object().GetTransform().Position();
  const TestDriveController* controller = Controller(engine);
  const Rigidbody* body = truck->Body();
  return {{"name", truck->Object().Name()},
          {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}},
          {"speedKmh", Rounded(truck->Speed())},
          {"forwardKmh", Rounded(truck->ForwardSpeed())},
          {"rpm", Rounded(truck->EngineRPM())},
          {"gear", truck->CurrentGear()},
          {"fuel", Rounded(truck->FuelLevel())},
          {"engine", truck->IsEngineRunning()},
          {"drag", body ? Rounded(body->Drag()) : 0.0},
          {"wheelsOnGround", truck->WheelsOnGround()},
          {"headlights", controller && controller->HeadlightsOn()},
          {"moved", Rounded(MovedFromPlacement(controller, *truck))}};
}

// The sky members and "camera" are added just when a sky or camera exists, so a reader must allow
// for their absence. "timeName" is the preset last chosen by the controller, while "time" is read
// from the sky itself.
nlohmann::json TestDriveJson(Engine& engine) {
  const TestDriveController* controller = Controller(engine);
  if (!controller) return {{"error", "the scene \"TestDrive\" is not loaded"}};
  nlohmann::json j = {{"timeName", std::string(TestDriveController::Times[controller->TimeIndex()].Name)},
                      {"quality", QualitySettings::Current().Name}};
  if (const SkySystem* sky = SkySystem::InstanceOrNull()) {
    j["time"] = Rounded(sky->TimeOfDay());
    j["weather"] = sky->CurrentWeatherName();
    j["day"] = sky->DayOfYear();
    j["sunElevation"] = Rounded(sky->Celestial().SunElevationDegrees);
  }
  if (const VehicleCamera* camera = controller->Camera.Get()) j["camera"] = CameraName(camera->Mode());
  return j;
}

// Holds one set of pedal and wheel positions while the runner advances the given time, then lets
// go. Arguments are checked before the truck is looked up or touched, so a refused command changes
// nothing. The first three words are read without a count check, so the caller must pass at least
// three.
CommandResult Drive(AutomationDriver& driver, const Arguments& args) {
  const char* usage = "throttle, steer, seconds and brake are numbers";
  const auto throttle = ParseFiniteNumber(args[0]), steer = ParseFiniteNumber(args[1]),
             seconds = ParseFiniteNumber(args[2]);
  // A brake left out counts as 0. One that is given but does not parse stays empty and fails the
  // check below.
  const auto brake = args.size() == 4 ? ParseFiniteNumber(args[3]) : std::optional<double>(0.0);
  if (!throttle || !steer || !seconds || !brake) return CommandResult::Failure(usage);
  if (*throttle < 0 || *throttle > 1 || *brake < 0 || *brake > 1 || *steer < -1 || *steer > 1 || *seconds < 0 ||
      *seconds > 86400)
    return CommandResult::Failure("throttle and brake go from 0 to 1, steer from -1 to 1, seconds from 0 to 86400");
  VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle();
  if (!truck) return CommandResult::Failure("drive: there is no truck to drive");
  // The truck may not outlive the frames run here: hold it by handle.
  const auto handle = truck->HandleAs<VehicleController>();
  DriverInput input;
  input.Throttle = float(*throttle);
  input.Steer = float(*steer);
  input.Brake = float(*brake);
  // The flag is cleared before the frames run, so that the truck's own reading of the player's
  // input does not compete with the values set here. Afterwards it is set to true, whatever it was
  // before the command.
  truck->ReadsPlayerInput = false;
  truck->SetInput(input);
  driver.Runner().RunFor(*seconds);
  // If the truck was destroyed during those frames the handle gives null and there is nothing to
  // release. Otherwise the empty input lets go of pedals and wheel, which would else keep the last
  // values set here.
  if (VehicleController* still = handle.Get()) {
    still->SetInput({});
    still->ReadsPlayerInput = true;
  }
  return CommandResult::Success();
}

}  // namespace

// The handlers keep references to the driver and its engine, so both must outlive the
// registrations. Trucks and controllers are looked up inside the handlers when they run, which
// lets registration happen before a scene is loaded.
void RegisterTestDriveAutomation(AutomationDriver& driver) {
  Engine& engine = driver.GetEngine();
  driver.RegisterQuery("truck", [&engine](const Arguments&) { return TruckJson(engine); });
  driver.RegisterQuery("test-drive", [&engine](const Arguments&) { return TestDriveJson(engine); });

  driver.RegisterCommand("drive", "drive THROTTLE STEER SECONDS [BRAKE]  (hold the truck's pedals and wheel)",
                         [&driver](const Arguments& args, std::ostream&) { return Drive(driver, args); });

  driver.RegisterCommand("truck-engine", "truck-engine on|off", [](const Arguments& args, std::ostream&) {
    VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle();
    if (!truck) return CommandResult::Failure("truck-engine: there is no truck");
    // The engine's state is compared first, so asking for the state it is already in succeeds
    // without starting or killing it again.
    if (args[0] == "on" && !truck->IsEngineRunning()) truck->StartEngine();
    if (args[0] == "off" && truck->IsEngineRunning()) truck->KillEngine();
    return CommandResult::Success();
  });

  driver.RegisterCommand("truck-place", "truck-place X Z HEADING  (stand the truck there, at rest)",
                         [&engine](const Arguments& args, std::ostream&) {
    // Past the map by far, a position would only turn into an infinity on its way to a float.
    constexpr double kFarthest = 100'000, kMostDegrees = 36'000;
    std::string error;
    // Each number is parsed only if the one before it succeeded, so `error` keeps the message of
    // the first bad argument. A heading that holds a value therefore proves that x and z do too.
    const auto x = NumberArgument(args[0], "X", -kFarthest, kFarthest, &error);
    const auto z = x ? NumberArgument(args[1], "Z", -kFarthest, kFarthest, &error) : std::nullopt;
    const auto heading = z ? NumberArgument(args[2], "HEADING", -kMostDegrees, kMostDegrees, &error) : std::nullopt;
    if (!heading) return CommandResult::Failure(error);
    TestDriveController* controller = Controller(engine);
    // PlaceTruck returns silently when there is no truck, so its presence is tested here to let
    // the command report it.
    if (!controller || !controller->TruckController())
      return CommandResult::Failure("truck-place: the scene \"TestDrive\" with its truck is not loaded");
    controller->PlaceTruck({float(*x), float(*z)}, float(*heading));
    return CommandResult::Success();
  });

  driver.RegisterCommand("dev-key", "dev-key F1|F2|F3|C|E|L|M|R  (a test-drive key, without a window)",
                         [&engine](const Arguments& args, std::ostream&) {
    TestDriveController* controller = Controller(engine);
    if (!controller) return CommandResult::Failure("dev-key: the scene \"TestDrive\" is not loaded");
    // OnFrame sends real key presses through the same PressKey, so a scripted key and a pressed
    // one have the same effect.
    if (!controller->PressKey(args[0]))
      return CommandResult::Failure("dev-key: \"" + args[0] + "\" is none of the test drive's keys");
    return CommandResult::Success();
  });

  driver.RegisterCommand("expect-truck-moved", "expect-truck-moved METRES  (from where it was last placed)",
                         [&engine](const Arguments& args, std::ostream&) {
    const auto metres = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
    if (!metres) return CommandResult::Failure("usage: expect-truck-moved METRES");
    const VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle();
    if (!truck) return CommandResult::Failure("expect-truck-moved: there is no truck");
    // With a truck but no controller the distance counts as 0, so any positive METRES fails.
    const float moved = MovedFromPlacement(Controller(engine), *truck);
    // METRES is a minimum and reaching it exactly passes: for 5, a distance of 4.9 fails while 5.0
    // and 7.2 succeed.
    if (moved < *metres)
      return CommandResult::Failure("expected the truck to have moved at least " + args[0] + " m, it moved " +
                                    std::to_string(moved) + " m");
    return CommandResult::Success();
  });
}

}  // namespace dm
