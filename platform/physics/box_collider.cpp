/*
 * Turns a box's full edge lengths and the object's scale into a Bullet box shape.
 */
#include "platform/physics/box_collider.h"

#include "platform/physics/bullet_access.h"

namespace dm {

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = glm::max(size, glm::vec3(1e-4f));
  ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale) const {
  // Clamped again, since a tiny or zero scale could still flatten a valid size.
  const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(1e-4f));
  auto* box = new btBoxShape(ToBullet(half));
  box->setMargin(MarginFor(half));
  return box;
}

}  // namespace dm
