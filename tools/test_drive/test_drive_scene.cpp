/*
 * Registers the test drive's component types, generators and scene file, and assembles the world
 * when its generator runs. Registration builds nothing itself: the scene file is registered by
 * name, and the "TestDriveWorld" generator later calls BuildWorld. That makes one terrain object
 * whose heights place the props and the truck, then sets up camera and sky. The results are handed
 * to a TestDriveWorld component, which shares ownership of the terrain data.
 */
#include "tools/test_drive/test_drive_scene.h"

#include <memory>
#include <mutex>

#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_types.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_mobile_controls.h"
#include "tools/test_drive/test_drive_controller.h"
#include "tools/test_drive/test_drive_hud.h"
#include "tools/test_drive/test_drive_layout.h"
#include "tools/test_drive/test_drive_props.h"
#include "tools/test_drive/test_drive_terrain.h"
#include "tools/test_drive/test_drive_world.h"

namespace dm {
namespace {

constexpr int TruckNumber = 2;  // the garage's mid-size pickup

// Truck 1 stands for the whole set: if its resource exists, no defaults are registered. It is also
// the fallback when the preferred truck can't be instantiated, and null comes back only if both
// fail.
SceneObject* SpawnTruck(Engine& engine, const TestDriveTerrain& terrain) {
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
  SceneObject* truck = engine.Instantiate(TruckResourcePath(TruckNumber));
  if (!truck) truck = engine.Instantiate(TruckResourcePath(1));
  if (!truck) return nullptr;
  PlaceTruckOnGround(*truck, terrain, TestDriveLayout::StartPoint, TestDriveLayout::StartHeadingDegrees);
  return truck;
}

// The ground with everything on it, the truck at the start, the chase camera and the sky.
void BuildWorld(Engine& engine) {
  // The constructor already computes every height, and Build only creates the collider and mesh
  // from them. Shared ownership lets the data outlive this function.
  auto terrain = std::make_shared<const TestDriveTerrain>();
  terrain->Build(engine);
  BuildTestDriveRocks(engine, *terrain);
  BuildTestDriveTrees(engine, *terrain);
  BuildTestDriveFences(engine, *terrain);
  BuildTestDriveFuelStation(engine, *terrain);
  BuildTestDriveMudPatch(engine, *terrain);
  BuildTestDriveWater(engine, *terrain);
  BuildTestDriveBoundary(engine);

  SceneObject* truck = SpawnTruck(engine, *terrain);
  // A missing truck doesn't stop the build: the camera and sky below are then given null, and the
  // world's Truck handle is left unset.
  if (!truck) Log::Error("testdrive", "no truck resource could be instantiated; the test drive has only its ground");

  VehicleCamera* camera = VehicleCamera::Create(engine);
  // A little further back and higher than the package's default, so the road ahead shows
  // over the truck's cab.
  camera->CameraConfig(7.5f, 1.7f);
  camera->SetTarget(truck);
  camera->SetCameraMode(VehicleCameraMode::ThirdPerson);

  // The sky is a single shared instance, so stopping its clock and automatic weather affects
  // everything else that uses it.
  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  sky.AssignPlayer(truck);
  sky.AssignCamera(camera->CameraComponent());

  auto* world = engine.CreateObject("TestDriveWorld")->AddComponent<TestDriveWorld>();
  if (truck) world->Truck = truck->Handle();
  world->Camera = camera->HandleAs<VehicleCamera>();
  world->Terrain = terrain;
}

}  // namespace

void RegisterTestDriveSceneTypes() {
  RegisterPlatformSceneTypes();
  static std::once_flag once;
  // The type table is shared by the whole process, so the definitions are added once however many
  // engines register the scene.
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    types.Define<TestDriveWorld>("TestDriveWorld");
    types.Define<TestDriveController>("TestDriveController")
        .Ref("Generated", &TestDriveController::Generated)
        .Operation("CycleWeather", &TestDriveController::CycleWeather)
        .Operation("CycleTimeOfDay", &TestDriveController::CycleTimeOfDay)
        .Operation("CycleCamera", &TestDriveController::CycleCamera)
        .Operation("ToggleEngine", &TestDriveController::ToggleEngine)
        .Operation("ToggleHeadlights", &TestDriveController::ToggleHeadlights)
        .Operation("CycleQuality", &TestDriveController::CycleQuality)
        .Operation("CycleTouchSteering", &TestDriveController::CycleTouchSteering)
        .Operation("ResetTruck", &TestDriveController::ResetTruck);
    types.Define<TestDriveHud>("TestDriveHud")
        .Ref("Status", &TestDriveHud::Status)
        .Ref("Controller", &TestDriveHud::Controller);
    // The names in the last list match objects that BuildWorld and the terrain's Build create, so
    // a rename there has to be repeated here. The parent is ignored, and the world is built at the
    // scene's root.
    types.AddGenerator({"TestDriveWorld", {}, {"TestDriveWorld", "Terrain"},
                        [](Engine& engine, SceneObject*, const SceneJson&) { BuildWorld(engine); }});
    // Without a parent object to hang the controls on, nothing is created.
    types.AddGenerator({"VehicleMobileControls", {}, {}, [](Engine&, SceneObject* parent, const SceneJson&) {
                          if (parent) VehicleMobileControls::Create(parent);
                        }});
  });
}

// The types go in first, so they are known before the scene file can be loaded.
void RegisterTestDriveScene(Engine& engine) {
  RegisterTestDriveSceneTypes();
  RegisterSceneFile(engine, std::string(kTestDriveSceneName), "test_drive.json");
}

}  // namespace dm
