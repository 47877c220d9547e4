#include "tools/test_drive/world_preview_scene.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>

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
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
  if (!engine.HasResource("GamePlay/Environment")) World::RegisterWorldResources(engine, country);
  SceneObject* environment = engine.Instantiate("GamePlay/Environment");

  const char* wanted = std::getenv("DM_PREVIEW_LOCATION");
  std::string location = wanted ? wanted : country->Layout().Locations.front().Name;
  SceneObject* group = environment ? environment->FindDescendant("StartingPoint") : nullptr;
  SceneObject* holder = group ? group->FindChild(location) : nullptr;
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
    controller->StartHeadingDegrees = glm::degrees(std::atan2(ahead.x, ahead.z));
  }
  controller->Camera = camera->HandleAs<VehicleCamera>();
  BuildTestDriveHud(canvas, controller);
}

// A spot on a road `before` metres short of `at` along the line, facing it.
std::optional<std::pair<glm::vec2, float>> Approach(const World::Country& country, int line, float at, float before) {
  if (line < 0 || line >= int(country.Roads().Lines().size())) return std::nullopt;
  const World::RoadLine& road = country.Roads().Lines()[std::size_t(line)];
  const float from = std::max(0.0f, at - before);
  const glm::vec2 dir = road.DirectionAt(from);
  return std::make_pair(road.PointAt(from), glm::degrees(std::atan2(dir.x, dir.y)));
}

std::optional<std::pair<glm::vec2, float>> Destination(const World::Country& country, const std::string& kind, std::size_t index) {
  if (kind == "mud" && index < country.MudSpots().size()) {
    const World::MudSpot& mud = country.MudSpots()[index];
    const World::RoadHit hit = country.Roads().Nearest(mud.Centre);
    return Approach(country, hit.Line, hit.Along, 30.0f);
  }
  if (kind == "ford" && index < country.Fords().size())
    return Approach(country, country.Fords()[index].Line, country.Fords()[index].Along, 30.0f);
  if (kind == "station" && index < country.Stations().size()) {
    const World::StationSpot& s = country.Stations()[index];
    const World::RoadHit hit = country.Roads().Nearest(s.Centre + s.Facing * 20.0f);
    return Approach(country, hit.Line, hit.Along, 40.0f);
  }
  for (const World::RoadNode& node : country.Roads().Nodes())
    if (node.Name == kind && !node.Roads.empty()) {
      const World::RoadLine& road = country.Roads().Lines()[std::size_t(node.Roads[index % node.Roads.size()])];
      const bool outward = road.From == country.Roads().NodeIndex(node.Name);
      // On the road in, short of the place, looking at it.
      const float at = outward ? 45.0f : road.Length() - 45.0f;
      const glm::vec2 dir = road.DirectionAt(at) * (outward ? -1.0f : 1.0f);
      return std::make_pair(road.PointAt(at), glm::degrees(std::atan2(dir.x, dir.y)));
    }
  return std::nullopt;
}

}  // namespace

void RegisterWorldPreviewAutomation(AutomationDriver& driver) {
  Engine& engine = driver.GetEngine();
  driver.RegisterCommand("world-go", "world-go mud|ford|station|PLACE [N]  (the truck on the road to it, at rest)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
    const char* usage = "usage: world-go mud|ford|station|PLACE [N]";
    if (args.empty() || args.size() > 2) return CommandResult::Failure(usage);
    const auto index = args.size() == 2 ? ParseFiniteNumber(args[1]) : std::optional<double>(0.0);
    if (!index || *index < 0) return CommandResult::Failure(usage);
    auto* controller = engine.FindObjectOfType<TestDriveController>();
    if (!controller || !controller->Country || !controller->TruckController())
      return CommandResult::Failure("world-go: the scene \"WorldPreview\" with its truck is not loaded");
    const auto spot = Destination(*controller->Country, args[0], std::size_t(*index));
    if (!spot) return CommandResult::Failure("world-go: no " + args[0] + " " + args.back() + " in this world");
    controller->PlaceTruck(spot->first, spot->second);
    return CommandResult::Success();
  });
}

void RegisterWorldPreviewScene(Engine& engine) {
  // The country is worked out once and kept by the scene's builder.
  auto country = std::make_shared<World::CountryPtr>();
  engine.RegisterScene(std::string(kWorldPreviewSceneName), [country](Engine& e) {
    if (!*country) *country = World::LoadCountry();
    BuildWorldPreview(e, *country);
  });
}

}  // namespace dm
