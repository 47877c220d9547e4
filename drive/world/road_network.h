#pragma once
// The roads as the world uses them: every road a smooth centreline sampled every few metres
// (a Catmull-Rom curve through its ends and bends), the graph of locations and junctions they
// join, shortest routes between locations over it, and a grid that answers "how far is the
// nearest road, and which" for any point, which the terrain, the paint and the scattering of
// props all ask.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "drive/world/world_description.h"

namespace dm::World {

struct RoadLine {
  int Index = 0;  // in Description::Roads
  int From = 0, To = 0;  // node indices
  RoadKind Kind = RoadKind::Track;
  float HalfWidth = 3.0f;
  std::vector<glm::vec2> Points;  // From to To
  std::vector<float> Distances;   // along the line at each point
  float Length() const { return Distances.empty() ? 0.0f : Distances.back(); }
  // The point and unit direction at `metres` along the line (clamped to its ends).
  glm::vec2 PointAt(float metres) const;
  glm::vec2 DirectionAt(float metres) const;
};

struct RoadNode {
  std::string Name;
  glm::vec2 Centre{0.0f};
  bool IsLocation = false;
  std::vector<int> Roads;  // indices into RoadNetwork::Lines()
};

struct Route {
  std::string From, To;
  std::vector<int> Roads;          // in driving order
  std::vector<glm::vec2> Points;   // the whole line, start to destination
  float Length = 0.0f;
};

struct RoadHit {
  float Distance = 1e9f;  // metres from the centreline
  int Line = -1;
  float Along = 0.0f;     // metres along that line
  float HalfWidth = 0.0f;
  RoadKind Kind = RoadKind::Track;
};

// Nearest-segment queries over a set of polylines through a uniform grid: each cell lists the
// segments that pass within `reach` of it, so a query looks at one cell's list.
class PolylineIndex {
 public:
  struct Hit {
    float Distance = 1e9f;
    int Line = -1;
    int Segment = 0;  // ends at point Segment, starts at Segment - 1
    float T = 0.0f;
  };
  void Build(const std::vector<const std::vector<glm::vec2>*>& lines, float halfSize, float reach);
  Hit Nearest(glm::vec2 xz) const;

 private:
  std::vector<const std::vector<glm::vec2>*> lines_;
  float cell_ = 16.0f;
  int cells_ = 0;
  float origin_ = 0.0f;
  std::vector<std::vector<std::pair<int, int>>> grid_;
};

class RoadNetwork {
 public:
  explicit RoadNetwork(const Description& description);
  RoadNetwork(const RoadNetwork&) = delete;  // the index points into its own lines
  RoadNetwork& operator=(const RoadNetwork&) = delete;

  const std::vector<RoadLine>& Lines() const { return lines_; }
  const std::vector<RoadNode>& Nodes() const { return nodes_; }
  int NodeIndex(std::string_view name) const;

  // The shortest route by road length; nullopt when either name is unknown or the two are
  // not connected.
  std::optional<Route> ShortestRoute(std::string_view from, std::string_view to) const;

  // The nearest centreline within `reach` metres of the point (Line -1 beyond); the index
  // looks no further than MaxReach.
  static constexpr float MaxReach = 24.0f;
  RoadHit Nearest(glm::vec2 xz, float reach = MaxReach) const;

 private:
  std::vector<RoadLine> lines_;
  std::vector<RoadNode> nodes_;
  PolylineIndex index_;
};

// Where a road crosses a river: the ford's centre, the road and its distance along it.
struct Ford {
  glm::vec2 Centre{0.0f};
  int Line = 0;
  float Along = 0.0f;
  int River = 0;
};
// `rivers`: each river's smoothed centreline.
std::vector<Ford> FindFords(const RoadNetwork& roads, const std::vector<std::vector<glm::vec2>>& rivers);

// A smooth line through the control points (Catmull-Rom), a point every few metres.
std::vector<glm::vec2> SmoothLine(const std::vector<glm::vec2>& control);
// Metres along a line at each of its points.
std::vector<float> LineDistances(const std::vector<glm::vec2>& points);

// Distance from p to the segment a-b, and the share t along it.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float* t = nullptr);

}  // namespace dm::World
