#pragma once
#include "platform/physics/collider.h"

namespace dm {

class SphereCollider : public Collider {
 public:
  // Scaled by the largest axis of the object's scale.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace dm
