#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/physics/bullet_access.h"

namespace dm {

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = glm::max(size, glm::vec3(1e-4f));
  ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale) const {
  const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(1e-4f));
  auto* box = new btBoxShape(ToBullet(half));
  // Bullet keeps the margin inside a box; a small box must not be all margin.
  box->setMargin(std::min(btScalar(0.04), btScalar(0.2f * std::min(half.x, std::min(half.y, half.z)))));
  return box;
}

}  // namespace dm
