/*
 * Turns the described roads into sampled centrelines, joins them into a graph and answers queries
 * about them. The constructor works in a fixed order: nodes first, so that roads can find their
 * ends by name, then the lines, and last the grid, which keeps pointers to the finished lines'
 * points. Nearest reads one grid cell and converts the segment found into metres along its road,
 * while ShortestRoute runs Dijkstra's search over the nodes and lines. FindFords does without the
 * grid and tests road segments directly against river segments.
 */
#include "drive/world/road_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace dm::World {
namespace {

constexpr float SampleStep = 4.0f;    // metres between centreline points
// Must not fall below RoadNetwork::MaxReach, or a query could miss a road within its reach that
// its cell does not list.
constexpr float GridReach = 24.0f;    // a cell lists every segment this near it: the reach of a query

// The curve passes through p1 at t 0 and p2 at t 1; p0 and p3 only shape its direction there.
glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

// Needs at least one control point, since the last one is always appended. A single point comes
// back unchanged.
std::vector<glm::vec2> SmoothLine(const std::vector<glm::vec2>& control) {
  std::vector<glm::vec2> out;
  for (std::size_t i = 0; i + 1 < control.size(); ++i) {
    // At either end the missing neighbour is replaced by the end point itself.
    const glm::vec2 p0 = control[i == 0 ? 0 : i - 1], p1 = control[i], p2 = control[i + 1];
    const glm::vec2 p3 = control[std::min(i + 2, control.size() - 1)];
    // A span of 10 m gives ceil(10 / 4) = 3 steps, at t 0, 1/3 and 2/3. Its end is left to the
    // next span or to the push after the loop, so a joint is not written twice.
    const int steps = std::max(1, int(std::ceil(glm::length(p2 - p1) / SampleStep)));
    for (int s = 0; s < steps; ++s) out.push_back(CatmullRom(p0, p1, p2, p3, float(s) / float(steps)));
  }
  out.push_back(control.back());
  return out;
}

std::vector<float> LineDistances(const std::vector<glm::vec2>& points) {
  std::vector<float> d(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) d[i] = d[i - 1] + glm::length(points[i] - points[i - 1]);
  return d;
}

namespace {

// Index of the point that ends the segment holding `metres`. With distances 0, 4 and 8, a value of
// 5 gives 2, -1 is raised to 1 and 20 is cut back to 2. The line must have at least two points,
// which both callers check first.
std::size_t SegmentAt(const RoadLine& line, float metres) {
  const auto it = std::upper_bound(line.Distances.begin(), line.Distances.end(), metres);
  const std::size_t i = std::size_t(std::max<std::ptrdiff_t>(1, it - line.Distances.begin()));
  return std::min(i, line.Points.size() - 1);
}

}  // namespace

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float* t) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The projection of p, clamped so that the nearest point stays on the segment. A segment of
  // almost no length counts as the point a, which avoids dividing by zero.
  const float s = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (t) *t = s;
  return glm::length(p - (a + s * ab));
}

glm::vec2 RoadLine::PointAt(float metres) const {
  if (Points.size() < 2) return Points.empty() ? glm::vec2(0.0f) : Points[0];
  const std::size_t i = SegmentAt(*this, metres);
  const float span = Distances[i] - Distances[i - 1];
  // The clamp holds positions before the start or past the end at the line's end points.
  const float t = span > 1e-6f ? std::clamp((metres - Distances[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
  return glm::mix(Points[i - 1], Points[i], t);
}

glm::vec2 RoadLine::DirectionAt(float metres) const {
  if (Points.size() < 2) return {0.0f, 1.0f};
  const std::size_t i = SegmentAt(*this, metres);
  const glm::vec2 d = Points[i] - Points[i - 1];
  return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec2(0.0f, 1.0f);
}

RoadNetwork::RoadNetwork(const Description& description) {
  for (const Location& l : description.Locations) nodes_.push_back({l.Name, l.Centre, true, {}});
  for (const Junction& j : description.Junctions) nodes_.push_back({j.Name, j.Centre, false, {}});
  for (std::size_t i = 0; i < description.Roads.size(); ++i) {
    const Road& road = description.Roads[i];
    RoadLine line;
    line.Index = int(i);
    // Both names must belong to nodes added above, since the results index nodes_ directly.
    line.From = NodeIndex(road.From);
    line.To = NodeIndex(road.To);
    line.Kind = road.Kind;
    line.HalfWidth = 0.5f * description.WidthOf(road.Kind);
    std::vector<glm::vec2> control{nodes_[std::size_t(line.From)].Centre};
    control.insert(control.end(), road.Via.begin(), road.Via.end());
    control.push_back(nodes_[std::size_t(line.To)].Centre);
    line.Points = SmoothLine(control);
    line.Distances = LineDistances(line.Points);
    // The current size is the index this line gets from the push_back below, so both ends are
    // registered before it.
    nodes_[std::size_t(line.From)].Roads.push_back(int(lines_.size()));
    nodes_[std::size_t(line.To)].Roads.push_back(int(lines_.size()));
    lines_.push_back(std::move(line));
  }
  // Collected only once lines_ has stopped growing: a reallocation would move the lines and leave
  // these pointers dangling.
  std::vector<const std::vector<glm::vec2>*> polylines;
  for (const RoadLine& line : lines_) polylines.push_back(&line.Points);
  index_.Build(polylines, description.HalfSize(), GridReach);
}

int RoadNetwork::NodeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].Name == name) return int(i);
  return -1;
}

void PolylineIndex::Build(const std::vector<const std::vector<glm::vec2>*>& lines, float halfSize, float reach) {
  lines_ = lines;
  origin_ = -halfSize;
  cells_ = int(std::ceil(2.0f * halfSize / cell_));
  grid_.assign(std::size_t(cells_) * std::size_t(cells_), {});
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const std::vector<glm::vec2>& points = *lines_[l];
    for (std::size_t i = 1; i < points.size(); ++i) {
      // The segment's bounding box grown by the reach, so each cell with a point that near is
      // covered. For x from 100 to 104, a reach of 24, an origin of -512 and 16 m cells, this
      // gives columns 36 to 40.
      const glm::vec2 lo = glm::min(points[i - 1], points[i]) - reach;
      const glm::vec2 hi = glm::max(points[i - 1], points[i]) + reach;
      const int x0 = std::max(0, int((lo.x - origin_) / cell_)), x1 = std::min(cells_ - 1, int((hi.x - origin_) / cell_));
      const int z0 = std::max(0, int((lo.y - origin_) / cell_)), z1 = std::min(cells_ - 1, int((hi.y - origin_) / cell_));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) grid_[std::size_t(z) * std::size_t(cells_) + std::size_t(x)].push_back({int(l), int(i)});
    }
  }
}

PolylineIndex::Hit PolylineIndex::Nearest(glm::vec2 xz) const {
  Hit hit;
  // Rounded down rather than cast, because a cast would turn -0.5 into 0 and accept a point just
  // outside the grid.
  const int x = int(std::floor((xz.x - origin_) / cell_)), z = int(std::floor((xz.y - origin_) / cell_));
  if (x < 0 || z < 0 || x >= cells_ || z >= cells_) return hit;
  for (const auto& [l, i] : grid_[std::size_t(z) * std::size_t(cells_) + std::size_t(x)]) {
    const std::vector<glm::vec2>& points = *lines_[std::size_t(l)];
    float t = 0.0f;
    const float d = SegmentDistance(xz, points[std::size_t(i) - 1], points[std::size_t(i)], &t);
    if (d < hit.Distance) hit = {d, l, i, t};
  }
  return hit;
}

RoadHit RoadNetwork::Nearest(glm::vec2 xz, float reach) const {
  const PolylineIndex::Hit near = index_.Nearest(xz);
  // The cell's list can hold segments farther away than the caller asked for, so the distance is
  // checked again here.
  if (near.Line < 0 || near.Distance > reach) return RoadHit{};
  const RoadLine& line = lines_[std::size_t(near.Line)];
  const std::size_t i = std::size_t(near.Segment);
  return {near.Distance, near.Line, glm::mix(line.Distances[i - 1], line.Distances[i], near.T), line.HalfWidth, line.Kind};
}

std::optional<Route> RoadNetwork::ShortestRoute(std::string_view from, std::string_view to) const {
  const int start = NodeIndex(from), goal = NodeIndex(to);
  if (start < 0 || goal < 0) return std::nullopt;
  const float infinity = std::numeric_limits<float>::infinity();
  std::vector<float> best(nodes_.size(), infinity);
  std::vector<int> via(nodes_.size(), -1);  // the road that reached each node
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  best[std::size_t(start)] = 0.0f;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [cost, node] = open.top();
    open.pop();
    // A node is queued again whenever a cheaper way to it turns up; the dearer entries left behind
    // are skipped.
    if (cost > best[std::size_t(node)]) continue;
    // Lengths are not negative, so the goal's cost is final once it is taken from the queue.
    if (node == goal) break;
    for (int l : nodes_[std::size_t(node)].Roads) {
      const RoadLine& line = lines_[std::size_t(l)];
      const int next = line.From == node ? line.To : line.From;
      const float c = cost + line.Length();
      if (c < best[std::size_t(next)]) {
        best[std::size_t(next)] = c;
        via[std::size_t(next)] = l;
        open.push({c, next});
      }
    }
  }
  // When both names are the same node the cost is 0, and the route comes back with no roads and no
  // points.
  if (best[std::size_t(goal)] == infinity) return std::nullopt;
  Route route{std::string(from), std::string(to), {}, {}, best[std::size_t(goal)]};
  // Walks back from the goal along the road that reached each node, so the list comes out
  // reversed.
  for (int node = goal; node != start;) {
    const RoadLine& line = lines_[std::size_t(via[std::size_t(node)])];
    route.Roads.push_back(line.Index);
    node = line.From == node ? line.To : line.From;
  }
  std::reverse(route.Roads.begin(), route.Roads.end());
  int at = start;
  for (int l : route.Roads) {
    // A road's Index is also its place in lines_, because the constructor adds one line per road
    // in order.
    const RoadLine& line = lines_[std::size_t(l)];
    std::vector<glm::vec2> points = line.Points;
    if (line.From != at) std::reverse(points.begin(), points.end());
    // Each road after the first drops its first point, which repeats the node just reached: roads
    // of 5 and 4 points give 8.
    route.Points.insert(route.Points.end(), points.begin() + (route.Points.empty() ? 0 : 1), points.end());
    at = line.From == at ? line.To : line.From;
  }
  return route;
}

std::vector<Ford> FindFords(const RoadNetwork& roads, const std::vector<std::vector<glm::vec2>>& rivers) {
  std::vector<Ford> fords;
  for (std::size_t r = 0; r < rivers.size(); ++r) {
    const std::vector<glm::vec2>& river = rivers[r];
    for (const RoadLine& line : roads.Lines())
      for (std::size_t i = 1; i < line.Points.size(); ++i)
        for (std::size_t k = 1; k < river.size(); ++k) {
          // Segment intersection by the usual cross products.
          const glm::vec2 p = line.Points[i - 1], pr = line.Points[i] - p;
          const glm::vec2 q = river[k - 1], qs = river[k] - q;
          const float denom = pr.x * qs.y - pr.y * qs.x;
          // Parallel segments have no single crossing point and would divide by almost zero.
          if (std::abs(denom) < 1e-9f) continue;
          const glm::vec2 qp = q - p;
          // t is the share along the road segment and u along the river's. A road from (0, 0) to
          // (4, 0) and a river from (1, -1) to (1, 1) give denom 8, t 0.25 and u 0.5, so they
          // cross at (1, 0).
          const float t = (qp.x * qs.y - qp.y * qs.x) / denom;
          const float u = (qp.x * pr.y - qp.y * pr.x) / denom;
          if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) continue;
          fords.push_back({p + t * pr, line.Index, glm::mix(line.Distances[i - 1], line.Distances[i], t), int(r)});
        }
  }
  return fords;
}

}  // namespace dm::World
