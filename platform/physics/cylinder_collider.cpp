#include "platform/physics/cylinder_collider.h"

#include <algorithm>

#include "platform/physics/bullet_access.h"

namespace dm {

void CylinderCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 1e-4f);
  ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
  height_ = std::max(height, 1e-4f);
  ShapeChanged();
}

void CylinderCollider::SetDirection(ShapeAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

btCollisionShape* CylinderCollider::CreateShape(const glm::vec3& scale) const {
  const int axis = int(direction_);
  const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  glm::vec3 half(radius_ * radial);
  half[axis] = 0.5f * height_ * scale[axis];
  switch (direction_) {
    case ShapeAxis::X: return new btCylinderShapeX(ToBullet(half));
    case ShapeAxis::Z: return new btCylinderShapeZ(ToBullet(half));
    case ShapeAxis::Y: break;
  }
  return new btCylinderShape(ToBullet(half));
}

}  // namespace dm
