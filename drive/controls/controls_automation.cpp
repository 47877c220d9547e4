// The on-screen controls for scripts (the drive's and the tutorial's): `print controls` gives the stored scheme and side, the
// run's steering mode, each control's corner, offset and whether it shows, the wheel, what the
// truck is being told, the gear, the commands the keys have sent and the help overlay's state;
// `show-object PATH true|false` stands a panel up or down as a script's set-up.
#include <nlohmann/json.hpp>

#include "drive/controls/drive_commands.h"
#include "core/control_transparency.h"
#include "drive/controls/drive_controls_layout.h"
#include "drive/drive_scene.h"
#include "drive/play_controller.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/input/input_state.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

const char* ModeName(MobileControllerMode mode) {
  switch (mode) {
    case MobileControllerMode::TouchScreenButtons: return "Buttons";
    case MobileControllerMode::SteeringWheel: return "Wheel";
    case MobileControllerMode::Tilt: return "Tilt";
  }
  // Reached for a value outside the three named modes; the query then prints an empty string.
  return "";
}

nlohmann::json Placed(ObjectHandle handle) {
  const SceneObject* object = handle.Get();
  const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  // The nullptr becomes a JSON null, so a missing control still has its key in the output, for
  // example "gas": null.
  if (!rect) return nullptr;
  // Just the horizontal anchor is looked at: 0 gives "bottom-left", while 0.5 and 1 both give
  // "bottom-right". A control anchored at the top would still be reported as a bottom one.
  const char* corner = rect->AnchorMin.x < 0.5f ? "bottom-left" : "bottom-right";
  // The nested braces build a JSON object, with the two offset numbers as an array. "shown" takes
  // the parents into account, so a control that is active itself reads false under a hidden panel.
  return {{"corner", corner},
          {"offset", {rect->AnchoredPosition.x, rect->AnchoredPosition.y}},
          {"shown", object->ActiveInHierarchy()}};
}

nlohmann::json ControlsJson(Engine& engine) {
  DriveControlsLayout* controls = engine.FindObjectOfType<DriveControlsLayout>(true);
  if (!controls) return {{"error", "no on-screen controls in this scene"}};
  PreferenceStore& prefs = PreferenceStore::Current();
  // "side" and "scheme" are what is stored in the preferences, while "mode" is what the run is
  // using now, so a script can compare the two.
  nlohmann::json out = {{"side", prefs.GetString("ControlSide")},
                        {"scheme", prefs.GetString("SteeringControl")},
                        {"mode", ModeName(CurrentMobileControllerMode())},
                        {"transparency", StoredControlTransparency()},
                        {"gas", Placed(controls->Gas)},
                        {"brake", Placed(controls->Brake)},
                        {"handbrake", Placed(controls->Handbrake)},
                        {"leftArrow", Placed(controls->LeftArrow)},
                        {"rightArrow", Placed(controls->RightArrow)},
                        {"steering", Placed(controls->Steering)},
                        {"drivingKeysNavigate", NavigationOptions::Of(engine).DrivingKeysNavigate}};
  // This key and the ones below are added when their source is found, so scripts must be ready for
  // them to be absent. A scene without a PlayController has no "currentControlSide".
  if (const PlayController* drive = engine.FindObjectOfType<PlayController>())
    out["currentControlSide"] = drive->CurrentControlSide;
  if (SceneObject* steering = controls->Steering.Get())
    if (const Slider* wheel = steering->GetComponent<Slider>())
      out["wheel"] = {{"value", wheel->Value()}, {"held", wheel->IsHeld()}};
  const Cockpit* cab = engine.FindObjectOfType<Cockpit>(true);
  // A cockpit may have no truck yet; "input" and "direction" are then left out.
  if (VehicleController* truck = cab ? cab->CockpitTruck() : nullptr) {
    const DriverInput& input = truck->Input();
    out["input"] = {{"throttle", input.Throttle}, {"brake", input.Brake}, {"steer", input.Steer}, {"handBrake", input.HandBrake}};
    out["direction"] = truck->Direction();
  }
  if (const DriveCommands* commands = engine.FindObjectOfType<DriveCommands>()) {
    out["sent"] = commands->Sent();
    out["helpOpen"] = commands->IsHelpOpen();
    out["driving"] = commands->IsDriving();
  }
  return out;
}

}  // namespace

void RegisterControlsAutomation(AutomationDriver& driver) {
  // The handlers run after this function has returned. They capture references to the engine and
  // the driver themselves, so both must outlive the registered handlers.
  Engine& engine = driver.GetEngine();
  driver.RegisterQuery("controls", [&engine](const AutomationDriver::Arguments&) { return ControlsJson(engine); });
  driver.RegisterCommand("show-object", "show-object PATH true|false   make an object active or inactive (test set-up)",
                         [&driver](const AutomationDriver::Arguments& args, std::ostream&) {
                           // Exactly two arguments are taken and the second must be the literal
                           // word: "True" or "1" gets the usage message. That is why comparing
                           // with "true" is enough further down.
                           if (args.size() != 2 || (args[1] != "true" && args[1] != "false"))
                             return CommandResult::Failure("usage: show-object PATH true|false");
                           std::string error;
                           // FindPath fills in the reason when it finds no object, and that text
                           // becomes the command's failure message.
                           SceneObject* object = driver.FindPath(args[0], &error);
                           if (!object) return CommandResult::Failure(error);
                           object->SetActive(args[1] == "true");
                           return CommandResult::Success();
                         });
}

}  // namespace dm
