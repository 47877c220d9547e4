#pragma once
// The mini-map's camera rig: it stays over the truck at a fixed height, turned with the
// truck's heading, and steps through three zooms (Top -> Near -> Far -> Top).
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class MiniMapFollower final : public Component {
 public:
  float FollowerHeight = 46.1f;
  // The country's hills rise higher than that: on them the rig keeps this far above the truck,
  // as high as it stands over the low yards, so the map never looks from inside a hill.
  static constexpr float Clearance = 34.0f;
  float Distance_Between_Player_And_Follower = 0.0f;
  ObjectHandle MiniMapCamera;
  ObjectHandle MiniMapFar, MiniMapNear, MiniMapTop;
  std::string MiniMapCameraPosition = "Far";
  ObjectHandle Player;
  bool IsStartFollowing = false;

  void SetPlayer(ObjectHandle player);
  void SetMiniMapPos();

  void OnCreate() override;
  void OnFrame() override;

 private:
  // The rig's own tilt, taken once from the scene: angles read back from a rotation each
  // frame are ambiguous past a quarter turn of heading.
  glm::quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace dm
