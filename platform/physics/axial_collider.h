#pragma once
#include "platform/physics/collider.h"

namespace dm {

// Axis along which a capsule or cylinder stands.
enum class ShapeAxis { X = 0, Y = 1, Z = 2 };

// The shared sizing of the round shapes that stand along one axis.
class AxialCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Total height along the axis (a capsule's end caps included).
  float Height() const { return height_; }
  void SetHeight(float height);
  ShapeAxis Direction() const { return direction_; }
  void SetDirection(ShapeAxis axis);

 protected:
  // The radius under a scale: it follows the larger of the two cross axes, so the shape stays round.
  float ScaledRadius(const glm::vec3& scale) const;
  float ScaledHeight(const glm::vec3& scale) const { return height_ * scale[int(direction_)]; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ShapeAxis direction_ = ShapeAxis::Y;
};

}  // namespace dm
