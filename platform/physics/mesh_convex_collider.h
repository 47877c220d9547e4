#pragma once
// The convex hull of a set of points (a rock, a cab outline). Fewer than four points that
// span no volume make no shape: the collider logs a warning and stays out of the world.
#include <vector>

#include "platform/physics/collider.h"

namespace dm {

class MeshConvexCollider : public Collider {
 public:
  const std::vector<glm::vec3>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;

 private:
  std::vector<glm::vec3> points_;
};

}  // namespace dm
