// `print tutorial`: what the tutorial drive is at — the loading bar, the page shown and the
// control lifted in front, the camera's near clip, the steering mode, and the truck.
#include <nlohmann/json.hpp>

#include "platform/automation/automation_driver.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tutorial/truck_tutorial.h"
#include "tutorial/truck_tutorial_walk_through.h"
#include "tutorial/tutorial_automation.h"
#include "tutorial/tutorial_system.h"

namespace dm {
namespace {

// Gathers the state afresh on each query and changes nothing. A part that can't be found leaves
// its keys out instead of reporting a made-up value, so a script should check that a key exists
// before reading it.
nlohmann::json TutorialJson(Engine& engine) {
  const TruckTutorial* tutorial = engine.FindObjectOfType<TruckTutorial>(true);
  // With no tutorial in the scene, the answer is this single flag.
  if (!tutorial) return {{"present", false}};
  nlohmann::json j = {{"present", true}, {"steering", MobileControllerModeName(CurrentMobileControllerMode())},
                      {"IsTruckTutorial", PreferenceStore::Current().GetString("IsTruckTutorial")}};
  if (const Slider* bar = tutorial->LoadingSlider.Get()) j["loadingBar"] = bar->Value();
  if (const auto* pages = tutorial->Object().GetComponent<TruckTutorialWalkThrough>()) {
    j["CurrentInstruction"] = pages->CurrentInstruction;
    j["pages"] = pages->Instructions.size();
  }
  if (const auto* system = tutorial->Object().GetComponent<TutorialSystem>()) {
    const SceneObject* lifted = system->bringOnFront.Get();
    // An empty string means that nothing is lifted, while a missing key means there is no
    // TutorialSystem on the tutorial's object. The layer is added only if the lifted object has a
    // canvas.
    j["onFront"] = lifted ? lifted->Path() : "";
    if (const Canvas* layer = lifted ? lifted->GetComponent<Canvas>() : nullptr)
      j["onFrontLayer"] = {{"overrideSorting", layer->OverrideSorting}, {"sortOrder", layer->SortOrder}};
  }
  if (const VehicleCamera* camera = VehicleSceneManager::ActiveCamera(engine))
    if (const Camera* view = camera->CameraComponent()) j["nearClip"] = view->NearClip;
  if (const VehicleController* truck = tutorial->TruckController()) {
    // `reportsHere` compares the truck's hooks with this very tutorial, so it is true only while
    // the connection made in TruckTutorial::OnCreate stands.
    j["truck"] = {{"topSpeed", truck->TopSpeed()}, {"speed", truck->Speed()}, {"engine", truck->IsEngineRunning()},
                  {"fuel", truck->FuelLevel()}, {"reportsHere", truck->GameHooks() == tutorial}};
    // Drag is added to the truck's entry, so this has to follow the assignment above, which
    // replaces that entry whole.
    if (const Rigidbody* body = truck->Body()) j["truck"]["drag"] = body->Drag();
  }
  return j;
}

}  // namespace

void RegisterTutorialAutomation(AutomationDriver& driver) {
  // The query keeps a reference to the engine and runs later, on request, so the engine must live
  // as long as the query can be called.
  Engine& engine = driver.GetEngine();
  driver.RegisterQuery("tutorial", [&engine](const AutomationDriver::Arguments&) { return TutorialJson(engine); });
}

}  // namespace dm
