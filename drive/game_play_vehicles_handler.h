#pragma once
// The truck spawner: the current truck of the save file, at a random start point of the
// starting location, followed by the chase camera, the sky and the mini-map.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class MiniMapFollower;

class GamePlayVehiclesHandler final : public Component {
 public:
  ObjectHandle StartingPoint;  // found in the world as "StartingPoint" when the scene gives none
  ObjectHandle Vehicle;
  std::int32_t CurrentVehicle = 0;
  // Per truck index, metres over the start point the truck is put down at (it settles on
  // its springs from there).
  std::vector<float> Vehicle_Y_Diff{0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f};
  ComponentHandle<MiniMapFollower> MiniMap;

  void SetUpVehicle();
};

class Engine;
class SceneObject;

// The drive's camera (made when the scene has none) following `truck` from behind, blind to the
// mini-map's marks, and the sky lit round it: what a spawned player truck needs before it is
// driven, in the drive and in the tutorial alike.
void FollowWithCameraAndSky(Engine& engine, SceneObject& truck);

}  // namespace dm
