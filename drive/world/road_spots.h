#pragma once
// Places on the roads to stand a truck for a look or a test: short of a mud patch, a ford or a
// fuel station, or on a road into a location or junction, facing it.
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace dm::World {

class Country;

struct RoadSpot {
  glm::vec2 Where{0.0f};
  float HeadingDegrees = 0.0f;  // 0 faces +z, 90 faces +x
};

// KIND is "mud", "ford", "station" or a road node's name; INDEX picks the Nth of them (for a
// node, the Nth road into it, wrapping). Nothing when there is none.
std::optional<RoadSpot> RoadSpotBefore(const Country& country, const std::string& kind, std::size_t index);

}  // namespace dm::World
