#include "platform/physics/heightfield_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"

namespace dm {

namespace {

// Bullet reads the heights in place: the shape keeps its own copy, built before the base.
struct HeightData {
  std::vector<float> Values;
};

class OwnedHeightfield : private HeightData, public btHeightfieldTerrainShape {
 public:
  OwnedHeightfield(int columns, int rows, std::vector<float> heights, float minHeight, float maxHeight)
      : HeightData{std::move(heights)},
        btHeightfieldTerrainShape(columns, rows, HeightData::Values.data(), minHeight, maxHeight, 1, false) {}
};

}  // namespace

void HeightfieldCollider::SetHeights(int columns, int rows, std::vector<float> heights) {
  if (columns < 2 || rows < 2 || heights.size() != std::size_t(columns) * std::size_t(rows)) {
    Log::Error("physics", "heightfield needs at least 2 x 2 samples and exactly columns x rows heights (got " +
                              std::to_string(columns) + " x " + std::to_string(rows) + " with " +
                              std::to_string(heights.size()) + " values); the terrain was left as it was");
    return;
  }
  columns_ = columns;
  rows_ = rows;
  heights_ = std::move(heights);
  const auto [mn, mx] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *mn;
  maxHeight_ = *mx;
  ShapeChanged();
}

void HeightfieldCollider::SetSpacing(const glm::vec2& spacing) {
  spacing_ = glm::max(spacing, glm::vec2(1e-4f));
  ShapeChanged();
}

float HeightfieldCollider::HeightAt(float localX, float localZ) const {
  if (columns_ < 2 || rows_ < 2) return 0.0f;
  const float gx = std::clamp(localX / spacing_.x, 0.0f, float(columns_ - 1));
  const float gz = std::clamp(localZ / spacing_.y, 0.0f, float(rows_ - 1));
  const int x = std::min(int(gx), columns_ - 2);
  const int z = std::min(int(gz), rows_ - 2);
  const float fx = gx - float(x);
  const float fz = gz - float(z);
  auto h = [&](int i, int j) { return heights_[std::size_t(j) * std::size_t(columns_) + std::size_t(i)]; };
  // Each cell is split along the diagonal from (x + 1, z) to (x, z + 1), as Bullet splits it.
  if (fx + fz <= 1.0f) return h(x, z) + (h(x + 1, z) - h(x, z)) * fx + (h(x, z + 1) - h(x, z)) * fz;
  return h(x + 1, z + 1) + (h(x, z + 1) - h(x + 1, z + 1)) * (1.0f - fx) + (h(x + 1, z) - h(x + 1, z + 1)) * (1.0f - fz);
}

btCollisionShape* HeightfieldCollider::CreateShape(const glm::vec3& scale) const {
  if (columns_ < 2 || rows_ < 2) {
    Log::Info("physics", "heightfield on \"" + Object().Path() + "\" has no heights yet; it takes no part in physics");
    return nullptr;
  }
  // Bullet needs some vertical extent for its bounds.
  const float top = maxHeight_ > minHeight_ ? maxHeight_ : minHeight_ + 1e-3f;
  auto* shape = new OwnedHeightfield(columns_, rows_, heights_, minHeight_, top);
  shape->setLocalScaling(btVector3(spacing_.x * scale.x, scale.y, spacing_.y * scale.z));
  // Bullet's usual margin around every triangle keeps contacts cheap and steady: a thin one
  // sends boxes into deep-penetration solving and makes them creep.
  shape->setMargin(HeightfieldMargin);
  shape->buildAccelerator();
  return shape;
}

glm::vec3 HeightfieldCollider::ShapeOrigin(const glm::vec3& scale) const {
  // Bullet centres the grid on its bounds; our origin is the first sample's corner at height 0.
  const float top = maxHeight_ > minHeight_ ? maxHeight_ : minHeight_ + 1e-3f;
  return {0.5f * float(columns_ - 1) * spacing_.x * scale.x, 0.5f * (minHeight_ + top) * scale.y,
          0.5f * float(rows_ - 1) * spacing_.y * scale.z};
}

}  // namespace dm
