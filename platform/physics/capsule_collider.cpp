/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and height.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/physics/bullet_access.h"

namespace dm {

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  const float radius = ScaledRadius(scale);
  // Bullet takes the length without the caps: radius 0.5 and height 2 give 1, height 0.6 gives 0,
  // a sphere.
  const float cylinder = std::max(ScaledHeight(scale), 2.0f * radius) - 2.0f * radius;
  switch (Direction()) {
    case ShapeAxis::X: return new btCapsuleShapeX(radius, cylinder);
    case ShapeAxis::Z: return new btCapsuleShapeZ(radius, cylinder);
    case ShapeAxis::Y: break;
  }
  return new btCapsuleShape(radius, cylinder);
}

}  // namespace dm
