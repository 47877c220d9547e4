#pragma once
#include <algorithm>

#include "platform/physics/collider.h"

namespace dm {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the object's local space.
  glm::vec3 Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  // Bullet keeps a box's collision margin inside it: 4 cm, but a small box must not be all
  // margin. half: the shape's half extents as built.
  static float MarginFor(const glm::vec3& half) {
    return std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z)));
  }

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace dm
