#pragma once
#include "platform/physics/collider.h"

namespace dm {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the object's local space.
  glm::vec3 Size() const { return size_; }
  void SetSize(const glm::vec3& size);

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace dm
