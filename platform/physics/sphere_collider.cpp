/*
 * Builds Bullet spheres from a stored radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/physics/bullet_access.h"

namespace dm {

void SphereCollider::SetRadius(float radius) {
  // Zero and negative radii become 0.0001.
  radius_ = std::max(radius, 1e-4f);
  ShapeChanged();
}

// Radius 0.5 at scale (1, 3, 2) gives 1.5.
btCollisionShape* SphereCollider::CreateShape(const glm::vec3& scale) const {
  return new btSphereShape(radius_ * std::max(scale.x, std::max(scale.y, scale.z)));
}

}  // namespace dm
