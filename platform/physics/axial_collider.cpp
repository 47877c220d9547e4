/*
 * The setters keep radius and height at 1e-4 or more and announce every change through
 * ShapeChanged.
 */
#include "platform/physics/axial_collider.h"

#include <algorithm>

namespace dm {

void AxialCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 1e-4f);
  ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
  height_ = std::max(height, 1e-4f);
  ShapeChanged();
}

void AxialCollider::SetDirection(ShapeAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

float AxialCollider::ScaledRadius(const glm::vec3& scale) const {
  const int axis = int(direction_);
  // For Y (1) these are scale[2] and scale[0]: the modulo wraps round to X.
  return radius_ * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
}

}  // namespace dm
