#include "tools/test_drive/test_drive_scene.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"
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

namespace dm {
namespace {

constexpr int TruckNumber = 2;  // the garage's mid-size pickup

SceneObject* SpawnTruck(Engine& engine, const TestDriveTerrain& terrain) {
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
  SceneObject* truck = engine.Instantiate(TruckResourcePath(TruckNumber));
  if (!truck) truck = engine.Instantiate(TruckResourcePath(1));
  if (!truck) return nullptr;
  PlaceTruckOnGround(*truck, terrain, TestDriveLayout::StartPoint, TestDriveLayout::StartHeadingDegrees);
  return truck;
}

}  // namespace

void BuildTestDriveScene(Engine& engine) {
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
  if (!truck) Log::Error("testdrive", "no truck resource could be instantiated; the test drive has only its ground");

  VehicleCamera* camera = VehicleCamera::Create(engine);
  // A little further back and higher than the package's default, so the road ahead shows
  // over the truck's cab.
  camera->CameraConfig(7.5f, 1.7f);
  camera->SetTarget(truck);
  camera->SetCameraMode(VehicleCameraMode::ThirdPerson);

  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  sky.AssignPlayer(truck);
  sky.AssignCamera(camera->CameraComponent());

  SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
  VehicleMobileControls::Create(Ui::CreateStretched(canvas, "Controls"));

  auto* controller = engine.CreateObject("TestDrive")->AddComponent<TestDriveController>();
  if (truck) controller->Truck = truck->Handle();
  controller->Camera = camera->HandleAs<VehicleCamera>();
  controller->Terrain = terrain;
  BuildTestDriveHud(canvas, controller);
}

void RegisterTestDriveScene(Engine& engine) { engine.RegisterScene(std::string(kTestDriveSceneName), BuildTestDriveScene); }

}  // namespace dm
