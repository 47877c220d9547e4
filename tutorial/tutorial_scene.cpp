/*
 * Makes the tutorial's components and its practice ground known to the scene loader, then
 * registers the scene file that uses them. Types go into one shared registry, once per process,
 * while the scene itself is registered with each engine passed in. The strings here are the names
 * a scene file uses to reach members and operations, so renaming one means changing the file as
 * well.
 */
#include "tutorial/tutorial_scene.h"

#include <mutex>

#include "drive/cockpit_scene_types.h"
#include "drive/drive_scene.h"
#include "drive/mini_map_follower.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_types.h"
#include "tutorial/practice_ground.h"
#include "tutorial/truck_tutorial.h"
#include "tutorial/truck_tutorial_walk_through.h"
#include "tutorial/tutorial_system.h"

namespace dm {
namespace {

// Binds the controller's object links, its one tuning value and the operations that the scene's
// controls can call. The spelling "RightSideCameraPoition" is part of the file's format and must
// match it.
void DefineTruckTutorial(SceneTypes& types) {
  auto d = types.Define<TruckTutorial>("TruckTutorial");
  d.Ref("LetsGo", &TruckTutorial::LetsGo)
      .Ref("TempInstructionsHolder", &TruckTutorial::TempInstructionsHolder)
      .Ref("Truck", &TruckTutorial::Truck)
      .Ref("PlayPanel", &TruckTutorial::PlayPanel)
      .Ref("LoadingPanel", &TruckTutorial::LoadingPanel)
      .Ref("LoadingSlider", &TruckTutorial::LoadingSlider)
      .Ref("miniMapFollower", &TruckTutorial::miniMapFollower)
      .Ref("OldWheelcamPos", &TruckTutorial::OldWheelcamPos)
      .Ref("WheelCameraPosition", &TruckTutorial::WheelCameraPosition)
      .Ref("TopCameraPosition", &TruckTutorial::TopCameraPosition)
      .Ref("LeftSideCameraPosition", &TruckTutorial::LeftSideCameraPosition)
      .Ref("RightSideCameraPoition", &TruckTutorial::RightSideCameraPoition)
      .Ref("FrontCameraPosition", &TruckTutorial::FrontCameraPosition)
      .Field("dragvalue", &TruckTutorial::dragvalue)
      .Operation("OnBtnClick", &TruckTutorial::OnBtnClick)
      .Operation("OnGasPressedCheckIsEngineStart", &TruckTutorial::OnGasPressedCheckIsEngineStart);
  // Adds the members inherited from Cockpit to the same definition, so they are set on this
  // component too.
  DefineCockpitFields(d);
}

// A parameter that is absent keeps the default from PracticeGroundSettings; with only "Truck": 2
// given, the location and start point stay as they are there.
PracticeGroundSettings ReadSettings(const SceneJson& params) {
  PracticeGroundSettings settings;
  if (auto it = params.find("Location"); it != params.end()) settings.Location = it->get<std::string>();
  if (auto it = params.find("StartPoint"); it != params.end()) settings.StartPoint = it->get<int>();
  if (auto it = params.find("Truck"); it != params.end()) settings.Truck = it->get<int>();
  return settings;
}

}  // namespace

void RegisterPlayTutorialSceneTypes() {
  // The tutorial's cockpit builds on the drive's types, so those are registered first. This call
  // sits outside the once-guard below and therefore runs each time.
  RegisterPlayModeSceneTypes();
  static std::once_flag once;
  // The registry is shared by the whole process, so the guard keeps a second engine or a repeated
  // call from defining the same names twice.
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    DefineTruckTutorial(types);
    auto pages = types.Define<TruckTutorialWalkThrough>("TruckTutorialWalkThrough");
    // The file's "Instructions" are path strings and go to InstructionsPaths, not to the member
    // called Instructions. That one holds handles, which OnCreate fills in from these paths.
    pages.Property<std::vector<std::string>>(
        "Instructions", [](const TruckTutorialWalkThrough& t) { return t.InstructionsPaths; },
        [](TruckTutorialWalkThrough& t, std::vector<std::string> v) { t.InstructionsPaths = std::move(v); });
    pages.Field("CurrentInstruction", &TruckTutorialWalkThrough::CurrentInstruction)
        .Operation("SetInstruction", &TruckTutorialWalkThrough::SetInstruction);
    types.Define<TutorialSystem>("TutorialSystem")
        .Ref("bringOnFront", &TutorialSystem::bringOnFront)
        .Operation("BringOnFront", &TutorialSystem::BringOnFront);
    // The entry lists the generator's parameters and then the objects it makes, by the names other
    // parts of the file may refer to. Those names must match the ones the builder gives.
    types.AddGenerator({"PracticeGround",
                        {GeneratorParam<std::string>("Location"), GeneratorParam<int>("StartPoint"),
                         GeneratorParam<int>("Truck")},
                        {"Environment", "Truck", "VehicleCamera"},
                        [](Engine& engine, SceneObject*, const SceneJson& params) {
                          // The returned truck is not used here: the file reaches it by name, and
                          // a failed build shows up in the log only.
                          BuildPracticeGround(engine, ReadSettings(params));
                        }});
  });
}

void RegisterPlayTutorialScene(Engine& engine) {
  // Types come before the file, so that its components and generator are known by the time it is
  // read.
  RegisterPlayTutorialSceneTypes();
  RegisterSceneFile(engine, kPlayTutorialSceneName, "play_tutorial.json");
}

}  // namespace dm
