/*
 * Keeps a camera rig over a followed object each frame and moves the mini-map camera between three
 * anchor poses. The rig stands still until SetPlayer has been called, and OnFrame turns it by
 * combining the tilt stored in OnCreate with the heading it works out.
 */
#include "drive/mini_map_follower.h"

#include <algorithm>
#include <cmath>

#include "drive/world/world_builder.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"

namespace dm {

void MiniMapFollower::OnCreate() {
  const glm::vec3 own = glm::eulerAngles(GetTransform().Rotation());
  tilt_ = glm::quat(glm::vec3(own.x, 0.0f, own.z));
  // The mini-map sees the ground and its own marks and route lines.
  if (SceneObject* camera = MiniMapCamera.Get())
    if (Camera* view = camera->GetComponent<Camera>()) view->CullingMask = 0xFFFFFFFFu & ~(1u << 5);
}

// The name held is the current zoom, and each branch picks the next one. SetPlayer calls this too,
// so a rig starting at "Far" goes to "Top" with its first player.
void MiniMapFollower::SetMiniMapPos() {
  ObjectHandle anchor;
  if (MiniMapCameraPosition == "Top") {
    anchor = MiniMapNear;
    MiniMapCameraPosition = "Near";
  } else if (MiniMapCameraPosition == "Far") {
    anchor = MiniMapTop;
    MiniMapCameraPosition = "Top";
  } else if (MiniMapCameraPosition == "Near") {
    anchor = MiniMapFar;
    MiniMapCameraPosition = "Far";
  } else {
    return;
  }
  SceneObject* camera = MiniMapCamera.Get();
  SceneObject* to = anchor.Get();
  if (camera && to) camera->GetTransform().SetPositionAndRotation(to->GetTransform().Position(), to->GetTransform().Rotation());
}

void MiniMapFollower::SetPlayer(ObjectHandle player) {
  SetMiniMapPos();
  Player = player;
  IsStartFollowing = true;
}

void MiniMapFollower::OnFrame() {
  if (!IsStartFollowing) return;
  SceneObject* player = Player.Get();
  if (!player) return;
  const glm::vec3 at = player->GetTransform().Position();
  Transform& rig = GetTransform();
  // The truck's heading: the yaw of its forward axis.
  const glm::vec3 ahead = player->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const float yaw = std::atan2(ahead.x, ahead.z);
  // With the defaults, a truck at height 5 gives 46.1, and one at 50 gives 84. The yaw multiplies
  // from the left, so the tilt is applied first and then swung round the vertical.
  rig.SetPositionAndRotation({at.x, std::max(FollowerHeight, at.y + Clearance), at.z - Distance_Between_Player_And_Follower},
                             glm::quat(glm::vec3(0.0f, yaw, 0.0f)) * tilt_);
}

}  // namespace dm
