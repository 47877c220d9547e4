/*
 * Adds a Bullet cylinder shape to the sizing shared by axial colliders.
 */
#pragma once
#include "platform/physics/axial_collider.h"

namespace dm {

class CylinderCollider : public AxialCollider {
 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
};

}  // namespace dm
