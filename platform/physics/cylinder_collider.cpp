/*
 * Builds a Bullet cylinder along the chosen axis from its half extents.
 */
#include "platform/physics/cylinder_collider.h"

#include "platform/physics/bullet_access.h"

namespace dm {

btCollisionShape* CylinderCollider::CreateShape(const glm::vec3& scale) const {
  glm::vec3 half(ScaledRadius(scale));
  // Only the standing axis leaves the radius: for Y, radius 0.5 and height 2 at scale 1 give (0.5,
  // 1, 0.5).
  half[int(Direction())] = 0.5f * ScaledHeight(scale);
  switch (Direction()) {
    case ShapeAxis::X: return new btCylinderShapeX(ToBullet(half));
    case ShapeAxis::Z: return new btCylinderShapeZ(ToBullet(half));
    case ShapeAxis::Y: break;
  }
  return new btCylinderShape(ToBullet(half));
}

}  // namespace dm
