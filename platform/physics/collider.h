#pragma once
// The base of every 3D collider. A collider belongs to the nearest enabled Rigidbody on its
// object or above it; without one it is static. A trigger reports overlaps instead of
// colliding. Friction and bounciness combine by product between the two surfaces.
//
// Shape fields may change at any time: the collider rebuilds its part of the body.
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"

class btCollisionShape;

namespace dm {

class PhysicsWorld;
namespace detail {
struct ColliderSlot;
struct ColliderAccess;
}

class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape in the object's local space (scaled with the object).
  glm::vec3 Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  bool IsTrigger() const { return trigger_; }
  void SetIsTrigger(bool trigger);
  static constexpr float DefaultFriction = 0.6f;
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The rigid body this collider is part of, or nullptr when it is static (or not simulated).
  Rigidbody* AttachedRigidbody() const;
  bool IsSimulated() const { return slot_ != nullptr; }
  // World-space bounds of the shape as last simulated (zero when not simulated).
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Re-creates the shape after a shape field changed.
  void ShapeChanged();
  // The shape in its object's space, scaled by `scale` (the object's lossy scale), centred on
  // the collider's own origin (Center is applied by the world). Owned by the caller.
  virtual btCollisionShape* CreateShape(const glm::vec3& scale) const = 0;
  // Extra offset of the shape's origin within the object (heightfields keep a corner origin).
  virtual glm::vec3 ShapeOrigin(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }

 private:
  friend struct detail::ColliderAccess;
  glm::vec3 center_{0.0f};
  bool trigger_ = false;
  float friction_ = DefaultFriction;
  float bounciness_ = 0.0f;
  detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace dm
