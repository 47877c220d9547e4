#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/physics/bullet_access.h"

namespace dm {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 1e-4f);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(ShapeAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  const int axis = int(direction_);
  // The radius scales with the larger of the two cross axes, the height with its own axis.
  const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = radius_ * radial;
  const float height = std::max(height_ * scale[axis], 2.0f * radius);
  const float cylinder = height - 2.0f * radius;
  switch (direction_) {
    case ShapeAxis::X: return new btCapsuleShapeX(radius, cylinder);
    case ShapeAxis::Z: return new btCapsuleShapeZ(radius, cylinder);
    case ShapeAxis::Y: break;
  }
  return new btCapsuleShape(radius, cylinder);
}

}  // namespace dm
