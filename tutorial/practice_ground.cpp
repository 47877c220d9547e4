#include "tutorial/practice_ground.h"

#include "drive/game_play_vehicles_handler.h"
#include "drive/world/world_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

// Over the point, so the truck settles on its springs (the drive's own lift).
constexpr float TruckLift = 0.35f;

}  // namespace

SceneObject* BuildPracticeGround(Engine& engine, const PracticeGroundSettings& settings) {
  SceneObject* world = engine.Instantiate("GamePlay/Environment");
  if (!world) {
    Log::Error("tutorial", "the drive's world could not be made; the practice ground is empty");
    return nullptr;
  }
  world->SetName("Environment");
  world->SetActive(true);

  // The start point's place only: its cargo trigger belongs to the drive and stays off.
  const std::string pointPath = settings.Location + "/StartPoint " + std::to_string(settings.StartPoint);
  SceneObject* starts = world->FindDescendant("StartingPoint");
  SceneObject* point = starts ? starts->FindChild(pointPath) : nullptr;
  if (!point) Log::Warning("tutorial", "no start point \"" + pointPath + "\"; the truck stands at the world's origin");

  SceneObject* truck = engine.Instantiate("Vehicles/Vehicle (" + std::to_string(settings.Truck) + ")");
  if (!truck) {
    Log::Error("tutorial", "no truck resource \"Vehicles/Vehicle (" + std::to_string(settings.Truck) + ")\"");
    return nullptr;
  }
  truck->SetName("Truck");
  if (point)
    truck->GetTransform().SetPositionAndRotation(point->GetTransform().Position() + glm::vec3(0.0f, TruckLift, 0.0f),
                                                 point->GetTransform().Rotation());
  truck->SetActive(true);
  FollowWithCameraAndSky(engine, *truck);
  return truck;
}

}  // namespace dm
