#pragma once
// The six planes of a view-projection matrix (GL clip space), for sphere tests: what a camera
// or the sun's shadow box can see, and which lamps can reach into a view.
#include <glm/glm.hpp>

namespace dm {

struct Frustum {
  glm::vec4 Planes[6];

  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    Planes[0] = t[3] + t[0];
    Planes[1] = t[3] - t[0];
    Planes[2] = t[3] + t[1];
    Planes[3] = t[3] - t[1];
    Planes[4] = t[3] + t[2];
    Planes[5] = t[3] - t[2];
    for (glm::vec4& p : Planes) p /= glm::length(glm::vec3(p));
  }
  // false only when the sphere lies wholly outside one of the planes.
  bool Sees(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : Planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace dm
