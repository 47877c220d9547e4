#pragma once
#include "platform/physics/axial_collider.h"

namespace dm {

// Height() is at least twice the radius once built: shorter capsules become spheres.
class CapsuleCollider : public AxialCollider {
 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
};

}  // namespace dm
