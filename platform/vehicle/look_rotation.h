#pragma once
// The engine's cameras and mounts look along their +Z with +X to their right.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dm {

// A rotation whose +Z looks along `forward`, with +Y as near world up as it can be.
inline glm::quat LookRotation(glm::vec3 forward) {
  forward = glm::normalize(forward);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace dm
