/*
 * Turns a request such as the second ford or a named junction into a point on a road line and a
 * heading along it. Patches, fords and stations are tried first and share a helper that backs off
 * along the line; a kind or index they don't settle falls through to a search of the road nodes by
 * name.
 */
#include "drive/world/road_spots.h"

#include <algorithm>
#include <cmath>

#include "drive/world/world_country.h"

namespace dm::World {
namespace {

// A spot on a road `before` metres short of `at` along the line, facing along it.
std::optional<RoadSpot> Approach(const Country& country, int line, float at, float before) {
  if (line < 0 || line >= int(country.Roads().Lines().size())) return std::nullopt;
  const RoadLine& road = country.Roads().Lines()[std::size_t(line)];
  // A feature 12 m along with 30 m asked for gives 0, the line's start, so the spot can be nearer
  // than `before`.
  const float from = std::max(0.0f, at - before);
  const glm::vec2 dir = road.DirectionAt(from);
  return RoadSpot{road.PointAt(from), glm::degrees(std::atan2(dir.x, dir.y))};
}

}  // namespace

std::optional<RoadSpot> RoadSpotBefore(const Country& country, const std::string& kind, std::size_t index) {
  if (kind == "mud" && index < country.MudSpots().size()) {
    const RoadHit hit = country.Roads().Nearest(country.MudSpots()[index].Centre);
    return Approach(country, hit.Line, hit.Along, 30.0f);
  }
  if (kind == "ford" && index < country.Fords().size())
    return Approach(country, country.Fords()[index].Line, country.Fords()[index].Along, 30.0f);
  if (kind == "station" && index < country.Stations().size()) {
    const StationSpot& s = country.Stations()[index];
    // Searching from 20 m out in front favours the road the station faces over one behind it.
    const RoadHit hit = country.Roads().Nearest(s.Centre + s.Facing * 20.0f);
    return Approach(country, hit.Line, hit.Along, 40.0f);
  }
  for (const RoadNode& node : country.Roads().Nodes())
    if (node.Name == kind && !node.Roads.empty()) {
      const RoadLine& road = country.Roads().Lines()[std::size_t(node.Roads[index % node.Roads.size()])];
      const bool outward = road.From == country.Roads().NodeIndex(node.Name);
      // On the road in, short of the place, looking at it.
      const float at = outward ? 45.0f : road.Length() - 45.0f;
      // A line that starts at the node points away from it, so its direction is flipped to look
      // back.
      const glm::vec2 dir = road.DirectionAt(at) * (outward ? -1.0f : 1.0f);
      return RoadSpot{road.PointAt(at), glm::degrees(std::atan2(dir.x, dir.y))};
    }
  return std::nullopt;
}

}  // namespace dm::World
