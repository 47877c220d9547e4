/*
 * Puts the player's truck into the world: SetUpVehicle picks a start point, creates the current
 * truck there and hands it to the camera, the sky and the mini-map.
 */
#include "drive/game_play_vehicles_handler.h"

#include <string>

#include "core/game_controller.h"
#include "drive/cargo_models.h"
#include "drive/mini_map_follower.h"
#include "drive/world/world_builder.h"
#include "drive/world/world_toggles.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {

void GamePlayVehiclesHandler::SetUpVehicle() {
  Engine& engine = GetEngine();
  if (!StartingPoint.Get())
    if (SceneObject* world = engine.Find("Environment"))
      if (SceneObject* starts = world->FindDescendant("StartingPoint")) StartingPoint = starts->Handle();
  // Stays null when the world, the starting location's group or its toggle is missing; the truck
  // is then still created, but keeps the position its resource gives it.
  SceneObject* point = nullptr;
  if (SceneObject* starts = StartingPoint.Get())
    if (SceneObject* group = starts->FindChild(GameController::StartingLocation.value_or("")))
      if (auto* toggle = group->GetComponent<ToggleStartingPoint>())
        point = toggle->GetStartingPoint(GameController::IsRestarting);

  const std::int32_t index = GameController::Instance()->GetTruckData("CurrentTruck");
  // The saved index counts from 0 and the resource names from 1, so index 0 creates
  // "Vehicles/Vehicle (1)".
  CurrentVehicle = index + 1;
  SceneObject* truck = engine.Instantiate("Vehicles/Vehicle (" + std::to_string(CurrentVehicle) + ")");
  if (!truck) return;
  Vehicle = truck->Handle();
  if (point) {
    // An index outside the table gets no lift instead of reading past its end.
    const float lift = index >= 0 && std::size_t(index) < Vehicle_Y_Diff.size() ? Vehicle_Y_Diff[std::size_t(index)] : 0.0f;
    truck->GetTransform().SetPositionAndRotation(point->GetTransform().Position() + glm::vec3(0.0f, lift, 0.0f),
                                                 point->GetTransform().LocalRotation());
  }
  truck->SetActive(true);
  FollowWithCameraAndSky(engine, *truck);
  if (MiniMapFollower* follower = MiniMap.Get()) follower->SetPlayer(truck->Handle());
}

void FollowWithCameraAndSky(Engine& engine, SceneObject& truck) {
  // An active camera is reused, so calling this again for another truck only gives it a new
  // target.
  VehicleCamera* camera = VehicleSceneManager::ActiveCamera(engine);
  if (!camera) {
    camera = VehicleCamera::Create(engine);
    camera->Object().SetTag("MainCamera");
  }
  camera->SetTarget(&truck);
  camera->SetCameraMode(VehicleCameraMode::ThirdPerson);
  camera->SeesThrough = 1u << CargoLayer;
  // The mini-map's marks and route lines are for the mini-map's camera alone.
  if (Camera* view = camera->CameraComponent()) view->CullingMask &= ~(1u << World::MiniMapLayer);
  SkySystem& sky = SkySystem::Instance();
  sky.AssignPlayer(&truck);
  sky.AssignCamera(camera->CameraComponent());
  // Started last, once the sky has both the truck and the camera.
  sky.Start();
}

}  // namespace dm
