#include "platform/physics/mesh_convex_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"

namespace dm {

void MeshConvexCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

btCollisionShape* MeshConvexCollider::CreateShape(const glm::vec3& scale) const {
  // A hull needs volume: four points not all in one plane.
  bool spans = false;
  if (points_.size() >= 4) {
    const glm::vec3 a = points_[0];
    std::size_t i = 1;
    while (i < points_.size() && glm::length(points_[i] - a) < 1e-5f) ++i;
    std::size_t j = i + 1;
    while (j < points_.size() && glm::length(glm::cross(points_[i] - a, points_[j] - a)) < 1e-8f) ++j;
    if (j < points_.size()) {
      const glm::vec3 normal = glm::cross(points_[i] - a, points_[j] - a);
      for (std::size_t k = j + 1; k < points_.size() && !spans; ++k)
        spans = std::abs(glm::dot(points_[k] - a, normal)) > 1e-8f;
    }
  }
  if (!spans) {
    Log::Warning("physics", "convex collider on \"" + Object().Path() +
                                "\" has no volume (it needs four points not in one plane); it takes no part in physics");
    return nullptr;
  }
  std::vector<float> coords;
  coords.reserve(points_.size() * 3);
  for (const glm::vec3& p : points_) {
    const glm::vec3 s = p * scale;
    coords.insert(coords.end(), {s.x, s.y, s.z});
  }
  // Keep only the hull's own vertices, so inner points cost nothing per contact.
  btConvexHullComputer hull;
  hull.compute(coords.data(), int(3 * sizeof(float)), int(points_.size()), 0, 0);
  auto* shape = new btConvexHullShape();
  for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
  shape->recalcLocalAabb();
  // The margin lies outside the points: keep it thin so the hull is where the mesh is.
  shape->setMargin(0.005f);
  return shape;
}

}  // namespace dm
