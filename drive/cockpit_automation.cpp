// The cockpit's automation: `print cockpit` reads the cab back as a player and the truck see
// it; `truck-fuel LEVEL` and `truck-speed KMH [SECONDS]` set the truck up for the fuel and
// seat-belt cases without a long drive.
#include <nlohmann/json.hpp>

#include "drive/drive_scene.h"
#include "drive/play_controller.h"
#include "drive/truck_player.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

// Reads the object's own active flag, so a lamp under a switched-off parent still counts as lit.
// An empty handle reads as false.
bool Lit(ObjectHandle handle) {
  const SceneObject* o = handle.Get();
  return o && o->ActiveSelf();
}

// Works for any graphic with a Color, here both the Text labels and the fuel image. An empty
// handle becomes JSON null, so a reader can tell a missing graphic from a black one.
template <class G>
nlohmann::json Colour(ComponentHandle<G> graphic) {
  const G* t = graphic.Get();
  if (!t) return nullptr;
  return {t->Color.r, t->Color.g, t->Color.b, t->Color.a};
}

// The switch has no default, so a value outside the three modes falls through to the empty string.
const char* ModeName(VehicleCameraMode mode) {
  switch (mode) {
    case VehicleCameraMode::ThirdPerson: return "ThirdPerson";
    case VehicleCameraMode::FirstPerson: return "FirstPerson";
    case VehicleCameraMode::Wheel: return "Wheel";
  }
  return "";
}

// Without a PlayController the answer is just "present": false. The "cameraMode" and "truck" keys
// are added only when there is an active camera or a truck, so a reader must allow for their
// absence.
nlohmann::json CockpitJson(Engine& engine) {
  const PlayController* drive = engine.FindObjectOfType<PlayController>();
  if (!drive) return {{"present", false}};
  nlohmann::json j = {{"present", true},
                      {"light", drive->LightState},
                      {"mirrors", drive->SideMirrorState},
                      {"camera", drive->CameraNumber},
                      {"limiterStep", drive->MaxSpeedStep},
                      {"beltFastened", drive->IsSeatBeltFastened},
                      {"beltChecking", drive->IsCheckingSeatBelt},
                      {"beltColor", Colour(drive->SeatbeltImage)},
                      {"fuelColor", Colour(drive->FuelImage)},
                      {"driveColor", Colour(drive->DriveText)},
                      {"reverseColor", Colour(drive->ReverseText)},
                      {"engineRunning", drive->isEngineRunning},
                      {"fuelPopUpCalled", drive->IsFuelPopUpCoCalled},
                      {"timeScale", engine.Time().TimeScale}};
  if (const VehicleCamera* camera = VehicleSceneManager::ActiveCamera(engine)) j["cameraMode"] = ModeName(camera->Mode());
  // The cab's own fields are reported above and the truck's state here, so the two can be
  // compared: "light" is what the cab's switch says, "lowBeam" and "highBeam" are what the truck's
  // lamp holders show. "direction" is worked out from CanReverse(), and "drag" reads 0 when the
  // truck has no body.
  if (const VehicleController* truck = drive->Truck()) {
    nlohmann::json t = {{"kmh", truck->Speed()},
                        {"topSpeed", truck->TopSpeed()},
                        {"indicator", truck->IndicatorMode()},
                        {"direction", truck->CanReverse() ? -1 : 1},
                        {"stopTruckVol", truck->StopTruckVol},
                        {"fuel", truck->FuelLevel()},
                        {"capacity", truck->FuelTankCapacity()},
                        {"lowFuelReported", truck->IsLowFuelReported()},
                        {"drag", truck->Body() ? truck->Body()->Drag() : 0.0f},
                        {"lowBeam", Lit(truck->LowHeadLightHodler)},
                        {"highBeam", Lit(truck->HighHeadLightHodler)},
                        {"brakeLights", Lit(truck->BrakeLightHolder)},
                        {"reverseLights", Lit(truck->ReverseLightHolder)}};
    if (const auto* player = truck->Object().GetComponentInChildren<TruckPlayer>(true))
      t["mirrors"] = {Lit(player->SideMirrorLeft), Lit(player->SideMirrorRight)};
    j["truck"] = t;
  }
  return j;
}

// Both bounds are inclusive. A word that is no finite number and a number out of range give the
// same nullopt, so the callers' messages name the range and quote the word. With bounds -200 and
// 200, "200" passes and "200.5" does not.
std::optional<double> Number(const std::string& word, double low, double high) {
  const auto value = ParseFiniteNumber(word);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace

// The lambdas keep references to the engine and the driver and look the drive up on each call, so
// registering needs no drive to exist yet.
void RegisterCockpitAutomation(AutomationDriver& driver) {
  Engine& engine = driver.GetEngine();
  driver.RegisterQuery("cockpit", [&engine](const AutomationDriver::Arguments&) { return CockpitJson(engine); });
  driver.RegisterCommand("truck-fuel", "truck-fuel LEVEL  (set the drive's truck's fuel level)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
                           // Zero is accepted, so an empty tank can be set directly.
                           const auto level = Number(args[0], 0.0, 100000.0);
                           if (!level) return CommandResult::Failure("LEVEL must be a number from 0 to 100000, not \"" + args[0] + "\"");
                           const PlayController* drive = engine.FindObjectOfType<PlayController>();
                           VehicleController* truck = drive ? drive->Truck() : nullptr;
                           if (!truck) return CommandResult::Failure("no drive truck: load \"PlayMode\" and wait for the truck");
                           truck->SetFuelLevel(float(*level));
                           return CommandResult::Success();
                         });
  driver.RegisterCommand(
      "truck-speed", "truck-speed KMH [SECONDS]  (hold the drive's truck at KMH along its heading, 0.1 s unless told)",
      [&engine, &driver](const AutomationDriver::Arguments& args, std::ostream&) {
        const auto kmh = Number(args[0], -200.0, 200.0);
        if (!kmh) return CommandResult::Failure("KMH must be a number from -200 to 200, not \"" + args[0] + "\"");
        // The size is tested before args[1] is read. The default is wrapped in an optional so that
        // both branches have one type, and the check below then passes it as it does a typed
        // value.
        const auto seconds = args.size() > 1 ? Number(args[1], 0.0, 86400.0) : std::optional<double>(0.1);
        if (!seconds) return CommandResult::Failure("SECONDS must be a number from 0 to 86400, not \"" + args[1] + "\"");
        const PlayController* drive = engine.FindObjectOfType<PlayController>();
        VehicleController* truck = drive ? drive->Truck() : nullptr;
        // The body is checked as well as the truck, since the hold works by writing the body's
        // velocity.
        if (!truck || !truck->Body()) return CommandResult::Failure("no drive truck: load \"PlayMode\" and wait for the truck");
        // The condition below outlives this call, so it keeps a handle and looks the truck up each
        // time instead of holding a pointer that a scene change could leave dangling.
        const ComponentHandle<VehicleController> handle = truck->HandleAs<VehicleController>();
        const double until = engine.Time().RealTime + *seconds;
        // The condition does the work itself: each time it is asked before the deadline it sets
        // the velocity again, so drag and brakes can't wear the speed down between calls. The
        // second argument is a second longer than the hold, 1.1 for the default 0.1, so the
        // condition's own deadline comes first.
        driver.RunUntil(
            [&] {
              VehicleController* t = handle.Get();
              // A truck that has gone ends the hold early instead of failing.
              if (!t || engine.Time().RealTime >= until) return true;
              const glm::vec3 ahead = t->Object().GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
              const glm::vec3 v = t->Body()->Velocity();
              // Only the horizontal part is replaced. The vertical speed is kept, so the truck
              // still falls and follows the ground. Dividing by 3.6 turns km/h into m/s: 72 gives
              // 20 m/s along the heading, and -36 gives 10 m/s backwards.
              t->Body()->SetVelocity(glm::vec3(ahead.x, 0.0f, ahead.z) * float(*kmh / 3.6) + glm::vec3(0.0f, v.y, 0.0f));
              return false;
            },
            *seconds + 1.0);
        return CommandResult::Success();
      });
}

}  // namespace dm
