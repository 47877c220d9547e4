#pragma once
// What trigger and contact callbacks receive. Physics fills them in after its step; the
// engine delivers them to every active component of the objects involved.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace dm {

struct TriggerEvent {
  SceneObject* Other = nullptr;   // the object owning the other collider
  SceneObject* OtherBody = nullptr;  // the object of the other collider's rigid body, if any
};

struct ContactPoint {
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Impulse = 0.0f;
};

struct ContactEvent {
  SceneObject* Other = nullptr;
  SceneObject* OtherBody = nullptr;
  glm::vec3 RelativeVelocity{0.0f};
  float Impulse = 0.0f;  // summed normal impulse of this step, N·s
  std::vector<ContactPoint> Points;
};

struct Trigger2DEvent {
  SceneObject* Other = nullptr;
};

}  // namespace dm
