#pragma once
// The even-odd test the interface colliders share: a point on the canvas against a polygon's
// corners in order. Private to the physics package.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace dm::detail {

inline bool PointInPolygon(const std::vector<glm::vec2>& poly, glm::vec2 point) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > point.y) != (poly[j].y > point.y) &&
        point.x < (poly[j].x - poly[i].x) * (point.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  return inside;
}

}  // namespace dm::detail
