/*
 * Turns a loaded country into a drivable scene and offers a command that moves the truck about in
 * it. The build goes in dependency order: resources, environment, starting point, truck, camera,
 * sky, then the controller and HUD that tie them together. The world-go command runs later and
 * finds the controller by its type, relying on the Country and Truck that the build stored there.
 * The country itself lives in a cache shared by successive builds of the scene.
 */
#include "tools/test_drive/world_preview_scene.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>

#include "drive/world/road_spots.h"
#include "drive/world/world_builder.h"
#include "drive/world/world_toggles.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_mobile_controls.h"
#include "tools/test_drive/test_drive_controller.h"
#include "tools/test_drive/test_drive_hud.h"

namespace dm {
namespace {

constexpr int TruckNumber = 2;

void BuildWorldPreview(Engine& engine, const World::CountryPtr& country) {
  if (!country) return;
  // The first truck's path stands for the whole set, and the environment has its own check below,
  // so building the scene again does not register either a second time.
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
  if (!engine.HasResource("GamePlay/Environment")) World::RegisterWorldResources(engine, country);
  SceneObject* environment = engine.Instantiate("GamePlay/Environment");

  const char* wanted = std::getenv("DM_PREVIEW_LOCATION");
  // front() needs a layout with at least one location when the variable is unset.
  std::string location = wanted ? wanted : country->Layout().Locations.front().Name;
  SceneObject* group = environment ? environment->FindDescendant("StartingPoint") : nullptr;
  SceneObject* holder = group ? group->FindChild(location) : nullptr;
  // A location name with no child of its own falls back to the group's first child. Each lookup
  // accepts a null from the one before, so a missing group ends as a null point and the truck
  // stays where it was instantiated.
  if (!holder && group) holder = group->GetChild(0);
  auto* starts = holder ? holder->GetComponent<ToggleStartingPoint>() : nullptr;
  SceneObject* point = starts ? starts->GetStartingPoint(true) : nullptr;

  SceneObject* truck = engine.Instantiate(TruckResourcePath(TruckNumber));
  if (truck && point) {
    const Transform& at = point->GetTransform();
    truck->GetTransform().SetPositionAndRotation(at.Position() + glm::vec3(0.0f, 0.3f, 0.0f), at.Rotation());
  }
  if (!truck) Log::Error("worldpreview", "no truck resource could be instantiated");

  VehicleCamera* camera = VehicleCamera::Create(engine);
  camera->CameraConfig(7.5f, 1.7f);
  camera->SetTarget(truck);
  camera->SetCameraMode(VehicleCameraMode::ThirdPerson);
  // The mini-map's marks and route lines are for the mini-map camera only.
  if (Camera* view = camera->CameraComponent()) view->CullingMask &= ~(1u << World::MiniMapLayer);

  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  sky.AssignPlayer(truck);
  sky.AssignCamera(camera->CameraComponent());

  SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
  VehicleMobileControls::Create(Ui::CreateStretched(canvas, "Controls"));
  auto* controller = engine.CreateObject("TestDrive")->AddComponent<TestDriveController>();
  if (truck) controller->Truck = truck->Handle();
  controller->Country = country;
  if (point) {
    const glm::vec3 at = point->GetTransform().Position();
    const glm::vec3 ahead = point->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    controller->Start = {at.x, at.z};
    // Heading 0 looks along +z and 90 along +x: an ahead of (1, 0, 0) gives atan2(1, 0), which is
    // 90 degrees.
    controller->StartHeadingDegrees = glm::degrees(std::atan2(ahead.x, ahead.z));
  }
  controller->Camera = camera->HandleAs<VehicleCamera>();
  BuildTestDriveHud(canvas, controller);
}

}  // namespace

// The command keeps a reference to the engine, so the engine must outlive the registered command.
void RegisterWorldPreviewAutomation(AutomationDriver& driver) {
  Engine& engine = driver.GetEngine();
  driver.RegisterCommand("world-go", "world-go WHERE [N]  (mud, ford, station or a place: the truck on the road to it, at rest)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
    const char* usage = "usage: world-go WHERE [N]  (mud, ford, station or a place)";
    if (args.empty() || args.size() > 2) return CommandResult::Failure(usage);
    const auto index = args.size() == 2 ? ParseFiniteNumber(args[1]) : std::optional<double>(0.0);
    // Negatives are refused before the cast to size_t below, where they would have no valid value.
    // A fraction is cut off, so 1.7 counts as 1.
    if (!index || *index < 0) return CommandResult::Failure(usage);
    auto* controller = engine.FindObjectOfType<TestDriveController>();
    if (!controller || !controller->Country || !controller->TruckController())
      return CommandResult::Failure("world-go: the scene \"WorldPreview\" with its truck is not loaded");
    const auto spot = World::RoadSpotBefore(*controller->Country, args[0], std::size_t(*index));
    if (!spot) return CommandResult::Failure("world-go: no " + args[0] + " " + args.back() + " in this world");
    controller->PlaceTruck(spot->Where, spot->HeadingDegrees);
    return CommandResult::Success();
  });
}

void RegisterWorldPreviewScene(Engine& engine) {
  // The country is worked out once and kept by the scene's builder.
  auto country = std::make_shared<World::CountryPtr>();
  // Copies of this builder share the one cached pointer through the outer shared_ptr.
  engine.RegisterScene(std::string(kWorldPreviewSceneName), [country](Engine& e) {
    // Loading waits for the first build of the scene. A null result is not kept as an answer: the
    // next build tries again.
    if (!*country) *country = World::LoadCountry();
    BuildWorldPreview(e, *country);
  });
}

}  // namespace dm
