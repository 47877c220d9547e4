#pragma once
// Terrain: a grid of heights. Sample (x, z) sits at local position
// (x * Spacing.x, Heights[z * Columns + x], z * Spacing.y) from the object's origin, so the
// grid's first corner is at the object's position and it spreads along +x and +z.
// A grid whose size does not match Columns x Rows logs an error and makes no shape.
#include <span>
#include <vector>

#include "platform/physics/collider.h"

namespace dm {

// The height of a row-major grid (rows of `columns` samples, `spacing` apart) under a position
// measured from its first sample, by the triangles a HeightfieldCollider of it collides with;
// the edge value outside the grid, 0 for a grid smaller than 2 x 2. For code that needs the
// ground before (or without) a collider, so that both agree to the bit.
float HeightfieldHeightAt(std::span<const float> heights, int columns, int rows, glm::vec2 spacing, float x, float z);

class HeightfieldCollider : public Collider {
 public:
  // The collision margin around the triangles, in metres. Rays and spheres meet the exact
  // surface; boxes, hulls, capsules and cylinders rest this much above it.
  static constexpr float HeightfieldMargin = 0.04f;

  // heights: rows * columns values, row-major (z rows of x columns), in metres.
  void SetHeights(int columns, int rows, std::vector<float> heights);
  void SetSpacing(const glm::vec2& spacing);  // metres between samples along x and z
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  glm::vec2 Spacing() const { return spacing_; }
  const std::vector<float>& Heights() const { return heights_; }
  // The terrain's height under a local (x, z) position by the same triangles the collider
  // uses; the edge value outside the grid.
  float HeightAt(float localX, float localZ) const;

 protected:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
  glm::vec3 ShapeOrigin(const glm::vec3& scale) const override;

 private:
  // The top of the shape's bounds: Bullet needs some vertical extent.
  float TopHeight() const { return maxHeight_ > minHeight_ ? maxHeight_ : minHeight_ + 1e-3f; }

  int columns_ = 0;
  int rows_ = 0;
  glm::vec2 spacing_{1.0f};
  std::vector<float> heights_;
  float minHeight_ = 0.0f;
  float maxHeight_ = 0.0f;
};

}  // namespace dm
