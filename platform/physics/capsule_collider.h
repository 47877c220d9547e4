#pragma once
#include "platform/physics/collider.h"

namespace dm {

// Axis along which a capsule or cylinder stands.
enum class ShapeAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Total height, end caps included (at least twice the radius).
  float Height() const { return height_; }
  void SetHeight(float height);
  ShapeAxis Direction() const { return direction_; }
  void SetDirection(ShapeAxis axis);

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ShapeAxis direction_ = ShapeAxis::Y;
};

}  // namespace dm
