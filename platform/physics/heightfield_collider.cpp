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

  // Everything riding on a truck overlaps the terrain's bounds, and Bullet then builds and
  // tests every triangle under it, a metre or more below. A box above every sample of the
  // cells Bullet would walk can touch none of their triangles, so they are not built at all.
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    if (AboveSurface(aabbMin, aabbMax)) return;
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
  }

 private:
  bool AboveSurface(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // Into sample units, as Bullet's own walk does; NaN bounds fail every test and fall through.
    const btVector3 lo = aabbMin / m_localScaling + m_localOrigin;
    const btVector3 hi = aabbMax / m_localScaling + m_localOrigin;
    if (!(m_localScaling.y() > 0.0f) || !(lo.x() <= hi.x()) || !(lo.z() <= hi.z())) return false;
    // Bullet rounds to the nearest sample and widens by one each way; two here, to be sure
    // of covering every sample its walk could reach.
    const int lastX = m_heightStickWidth - 1, lastZ = m_heightStickLength - 1;
    const int x0 = std::clamp(int(std::floor(lo.x())) - 2, 0, lastX);
    const int x1 = std::clamp(int(std::ceil(hi.x())) + 2, 0, lastX);
    const int z0 = std::clamp(int(std::floor(lo.z())) - 2, 0, lastZ);
    const int z1 = std::clamp(int(std::ceil(hi.z())) + 2, 0, lastZ);
    // A millimetre of slack keeps rounding from ever hiding a triangle Bullet would have kept.
    const float floor = lo.y() - 1e-3f;
    for (int z = z0; z <= z1; ++z) {
      const float* row = Values.data() + std::size_t(z) * std::size_t(m_heightStickWidth);
      for (int x = x0; x <= x1; ++x)
        if (!(row[x] < floor)) return false;
    }
    return true;
  }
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

float HeightfieldHeightAt(std::span<const float> heights, int columns, int rows, glm::vec2 spacing, float x, float z) {
  if (columns < 2 || rows < 2) return 0.0f;
  const float gx = std::clamp(x / spacing.x, 0.0f, float(columns - 1));
  const float gz = std::clamp(z / spacing.y, 0.0f, float(rows - 1));
  const int cx = std::min(int(gx), columns - 2);
  const int cz = std::min(int(gz), rows - 2);
  const float fx = gx - float(cx);
  const float fz = gz - float(cz);
  auto h = [&](int i, int j) { return heights[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; };
  // Each cell is split along the diagonal from (x + 1, z) to (x, z + 1), as Bullet splits it.
  if (fx + fz <= 1.0f) return h(cx, cz) + (h(cx + 1, cz) - h(cx, cz)) * fx + (h(cx, cz + 1) - h(cx, cz)) * fz;
  return h(cx + 1, cz + 1) + (h(cx, cz + 1) - h(cx + 1, cz + 1)) * (1.0f - fx) +
         (h(cx + 1, cz) - h(cx + 1, cz + 1)) * (1.0f - fz);
}

float HeightfieldCollider::HeightAt(float localX, float localZ) const {
  return HeightfieldHeightAt(heights_, columns_, rows_, spacing_, localX, localZ);
}

btCollisionShape* HeightfieldCollider::CreateShape(const glm::vec3& scale) const {
  if (columns_ < 2 || rows_ < 2) {
    Log::Info("physics", "heightfield on \"" + Object().Path() + "\" has no heights yet; it takes no part in physics");
    return nullptr;
  }
  auto* shape = new OwnedHeightfield(columns_, rows_, heights_, minHeight_, TopHeight());
  shape->setLocalScaling(btVector3(spacing_.x * scale.x, scale.y, spacing_.y * scale.z));
  // Bullet's usual margin around every triangle keeps contacts cheap and steady: a thin one
  // sends boxes into deep-penetration solving and makes them creep.
  shape->setMargin(HeightfieldMargin);
  shape->buildAccelerator();
  return shape;
}

glm::vec3 HeightfieldCollider::ShapeOrigin(const glm::vec3& scale) const {
  // Bullet centres the grid on its bounds; our origin is the first sample's corner at height 0.
  return {0.5f * float(columns_ - 1) * spacing_.x * scale.x, 0.5f * (minHeight_ + TopHeight()) * scale.y,
          0.5f * float(rows_ - 1) * spacing_.y * scale.z};
}

}  // namespace dm
