/*
 * Works out the land's heights, water and ground cover from the description, once, in the
 * constructor. Base gives the raw land; river levels, yard heights and road profiles are derived
 * from it, and Shaped then lays roads, yards, mud and rivers over it to fill the height grid.
 * Afterwards HeightAt reads that grid, while WaterLevelAt and CoverAt go back to the same rivers,
 * roads and pads, so that water and paint fit the carved ground. GroundColour turns the cover
 * shares into a colour.
 */
#include "drive/world/world_country.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/heightfield_collider.h"

namespace dm::World {
namespace {

constexpr float Shoulder = 12.0f;     // metres over which a road's cut or fill meets the land
constexpr float YardRadius = 44.0f;
constexpr float YardBlend = 20.0f;
// x is half the length along the road and y half the depth away from it, so a forecourt is 34 by
// 30 m.
constexpr glm::vec2 ForecourtHalf{17.0f, 15.0f};
constexpr float MudDip = 0.25f;
constexpr float BankSlope = 0.12f;     // a river bank climbs this much per metre
constexpr float LakeShore = 120.0f;
// With the point itself that makes 13 heights in each average.
constexpr int ProfileReach = 6;
constexpr float RiverReach = 40.0f;    // a river's banks have given way to the land by here        // road points each side averaged into the road's height

// The unsigned casts let negative coordinates and overflowing products wrap in a defined way, so a
// lattice corner hashes the same on every call.
std::uint32_t Hash(int x, int z, unsigned seed) {
  std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

glm::vec2 Rotate(glm::vec2 v, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  // Headings turn from +z towards +x.
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// Needs at least two points, with distances ascending. For distances 0, 10, 30 and metres 15, i is
// 2 and t is 5 / 20 = 0.25. Beyond either end the clamps hold the end value, and a segment of no
// length gives its first value instead of dividing by zero.
float Along(const std::vector<float>& distances, const std::vector<float>& values, float metres) {
  const auto it = std::upper_bound(distances.begin(), distances.end(), metres);
  const std::size_t i = std::clamp<std::size_t>(std::size_t(it - distances.begin()), 1, distances.size() - 1);
  const float span = distances[i] - distances[i - 1];
  const float t = span > 1e-6f ? std::clamp((metres - distances[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
  return glm::mix(values[i - 1], values[i], t);
}

// Weighs 1 inside the rectangle and falls to 0 over blend metres outside it, with rounded corners.
// For half (17, 15) and blend 8, the point (21, 0) is 4 m out and gets 0.5.
float Box(glm::vec2 local, glm::vec2 half, float blend) {
  const glm::vec2 q = glm::abs(local) - half;
  const float outside = glm::length(glm::max(q, glm::vec2(0.0f)));
  return 1.0f - glm::smoothstep(0.0f, blend, outside);
}

}  // namespace

float ValueNoise(glm::vec2 p, float cell, unsigned seed) {
  const glm::vec2 g = p / cell;
  // Floor, not truncation, keeps the cells even across zero: -0.3 belongs to cell -1 with f = 0.7.
  const glm::vec2 base = glm::floor(g);
  const glm::vec2 f = g - base;
  const glm::vec2 w = f * f * (3.0f - 2.0f * f);
  const int bx = int(base.x), bz = int(base.y);
  const auto at = [&](int dx, int dz) { return float(Hash(bx + dx, bz + dz, seed) & 0xFFFFu) / 65535.0f; };
  return glm::mix(glm::mix(at(0, 0), at(1, 0), w.x), glm::mix(at(0, 1), at(1, 1), w.x), w.y);
}

// roads_ is built from description_, not from the moved parameter, so description_ must stay
// declared before it in the class. The body's order matters too: stations read the road profiles,
// and the height grid reads everything before it.
Country::Country(Description description) : description_(std::move(description)), roads_(description_) {
  const Description& d = description_;
  // Rivers: the smoothed bed with a water level that follows the land down and never climbs.
  std::vector<std::vector<glm::vec2>> riverLines;
  for (const River& river : d.Rivers) {
    RiverBed bed{SmoothLine(river.Points), {}, 0.5f * river.Width, river.Depth};
    float level = 1e9f;
    for (const glm::vec2& p : bed.Points) {
      // The surface lies 1.4 m under the land, may only fall from point to point, and stops at the
      // lake's level: land at 8, 7 and 9 m gives 6.6, 5.6 and 5.6. A river's points must therefore
      // run downstream.
      level = std::max(std::min(level, Base(p) - 1.4f), LakeLevel());
      bed.Levels.push_back(level);
    }
    riverLines.push_back(bed.Points);
    rivers_.push_back(std::move(bed));
  }
  std::vector<const std::vector<glm::vec2>*> riverPointers;
  // Pointers are taken only now, because growing rivers_ in the loop above could have moved the
  // beds. The order matches rivers_, so a hit's Line is an index there as well.
  for (const RiverBed& bed : rivers_) riverPointers.push_back(&bed.Points);
  riverIndex_.Build(riverPointers, d.HalfSize(), RiverReach);
  fords_ = FindFords(roads_, riverLines);

  // Yards first: a road's ends settle to the yard it runs into.
  for (const Location& l : d.Locations) padHeights_.push_back(Base(l.Centre));
  for (const RoadLine& line : roads_.Lines()) {
    std::vector<float> raw;
    for (const glm::vec2& p : line.Points) raw.push_back(Base(p));
    std::vector<float> smooth(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
      float sum = 0.0f;
      int n = 0;
      // Past either end the end point is counted again, so n is 13 for every point; at the first
      // one, seven of the 13 samples are that point itself.
      for (int k = -ProfileReach; k <= ProfileReach; ++k) {
        const int j = std::clamp(int(i) + k, 0, int(raw.size()) - 1);
        sum += raw[std::size_t(j)];
        ++n;
      }
      smooth[i] = sum / float(n);
    }
    for (int end = 0; end < 2; ++end) {
      const RoadNode& node = roads_.Nodes()[std::size_t(end == 0 ? line.From : line.To)];
      // A location's node index doubles as its place in padHeights_, so the two numberings must
      // agree. Other junctions take this road's own smoothed end.
      const float nodeHeight = node.IsLocation ? padHeights_[std::size_t(roads_.NodeIndex(node.Name))] : smooth[end == 0 ? 0 : smooth.size() - 1];
      for (std::size_t i = 0; i < smooth.size(); ++i) {
        const float fromEnd = end == 0 ? line.Distances[i] : line.Length() - line.Distances[i];
        // The node's height holds for 26.4 m from the end, and the road has its own profile back
        // from 84 m on.
        smooth[i] = glm::mix(nodeHeight, smooth[i], glm::smoothstep(YardRadius * 0.6f, YardRadius + 40.0f, fromEnd));
      }
    }
    roadProfiles_.push_back(std::move(smooth));
  }
  for (const Mud& mud : d.MudPatches) {
    const RoadLine& line = roads_.Lines()[std::size_t(mud.Road)];
    const float at = mud.At * line.Length();
    mud_.push_back({line.PointAt(at), line.DirectionAt(at), mud.Length, 2.0f * line.HalfWidth + 3.0f, mud.Road});
  }
  for (const FuelStation& station : d.FuelStations) {
    const RoadLine& line = roads_.Lines()[std::size_t(station.Road)];
    const float at = station.At * line.Length();
    const glm::vec2 dir = line.DirectionAt(at);
    const glm::vec2 right(dir.y, -dir.x);  // right of the direction of travel (x east, z north)
    const float side = float(station.Side);
    // Puts the forecourt's near edge on the road's edge. On a road running north with half width 4
    // and Side 1, the centre lies 19 m east and faces west.
    const float offset = line.HalfWidth + ForecourtHalf.y;
    const float roadHeight = Along(line.Distances, roadProfiles_[std::size_t(station.Road)], at);
    stations_.push_back({line.PointAt(at) + right * side * offset, -right * side, roadHeight});
    // Stations follow all the locations in this list; PadWeight looks for them at Locations.size()
    // + i.
    padHeights_.push_back(roadHeight);
  }

  samples_ = d.Samples();
  heights_.resize(std::size_t(samples_) * std::size_t(samples_));
  const float half = d.HalfSize();
  for (int z = 0; z < samples_; ++z)
    for (int x = 0; x < samples_; ++x)
      heights_[std::size_t(z) * std::size_t(samples_) + std::size_t(x)] =
          Shaped({-half + d.Spacing * float(x), -half + d.Spacing * float(z)});
}

float Country::Base(glm::vec2 p) const {
  const unsigned seed = description_.Seed;
  // These waves and noises stay between -5.25 and 25.25 m, before hills, rim and lakes. Each noise
  // layer has its own seed, so their patterns differ.
  float h = 10.0f + 6.0f * std::sin(0.0031f * p.x + 0.7f) * std::cos(0.0027f * p.y - 0.4f) +
            3.0f * std::sin(0.0071f * p.x + 0.0053f * p.y + 1.3f) + 9.0f * (ValueNoise(p, 260.0f, seed) - 0.5f) +
            3.0f * (ValueNoise(p, 70.0f, seed + 1u) - 0.5f) + 0.5f * (ValueNoise(p, 13.0f, seed + 2u) - 0.5f);
  for (const Hill& hill : description_.Hills) {
    const glm::vec2 q = p - hill.Centre;
    // A Radius of 100 m gives a sigma of 50: the hill keeps 13.5% of its height at 100 m and is
    // dropped beyond 200 m.
    const float sigma = 0.5f * hill.Radius;
    if (glm::dot(q, q) > 16.0f * sigma * sigma) continue;  // under 1/3000 of its height beyond
    h += hill.Height * std::exp(-glm::dot(q, q) / (2.0f * sigma * sigma));
  }
  const float half = description_.HalfSize();
  // Taking the larger coordinate makes the rim follow the square edge. It starts at 86% of the way
  // out and adds 45 m at the edge.
  h += 45.0f * std::pow(glm::smoothstep(0.86f * half, half, std::max(std::abs(p.x), std::abs(p.y))), 1.5f);
  for (const Lake& lake : description_.Lakes) {
    const float r = glm::length(p - lake.Centre);
    if (r > lake.Radius + LakeShore) continue;
    // The floor is a bowl that meets the water level at the shore: a lake 6 m deep in the middle
    // is 4.5 m deep halfway out.
    const float basin = r < lake.Radius ? LakeLevel() - lake.Depth * (1.0f - (r / lake.Radius) * (r / lake.Radius))
                                        : LakeLevel() + 0.04f * (r - lake.Radius);
    // Inside the radius the weight is 0, so the basin replaces the land outright. Beyond it, max
    // keeps low land from sinking below the shore's gentle climb.
    h = glm::mix(basin, std::max(h, basin), glm::smoothstep(lake.Radius, lake.Radius + LakeShore, r));
  }
  return h;
}

// Takes the profile at the nearest centreline point, so a road is level across its width. The hit
// must have a Line, which Shaped checks first.
float Country::RoadSurface(const RoadHit& hit) const {
  const RoadLine& line = roads_.Lines()[std::size_t(hit.Line)];
  return Along(line.Distances, roadProfiles_[std::size_t(hit.Line)], hit.Along);
}

// The strongest pad wins and supplies the height; pads are not blended with each other, and a tie
// keeps the earlier. padHeight is left alone when the result is 0, so test the weight before using
// it.
float Country::PadWeight(glm::vec2 xz, float* padHeight) const {
  float best = 0.0f;
  for (std::size_t i = 0; i < description_.Locations.size(); ++i) {
    const glm::vec2 q = xz - description_.Locations[i].Centre;
    if (std::abs(q.x) > YardRadius + YardBlend || std::abs(q.y) > YardRadius + YardBlend) continue;
    const float r = glm::length(q);
    const float w = 1.0f - glm::smoothstep(YardRadius, YardRadius + YardBlend, r);
    if (w > best) best = w, padHeight ? *padHeight = padHeights_[i] : 0.0f;
  }
  for (std::size_t i = 0; i < stations_.size(); ++i) {
    const StationSpot& s = stations_[i];
    const glm::vec2 q = xz - s.Centre;
    if (std::abs(q.x) > 40.0f || std::abs(q.y) > 40.0f) continue;
    const glm::vec2 across(s.Facing.y, -s.Facing.x);
    const float w = Box({glm::dot(q, across), glm::dot(q, s.Facing)}, ForecourtHalf, 8.0f);
    if (w > best) best = w, padHeight ? *padHeight = padHeights_[description_.Locations.size() + i] : 0.0f;
  }
  return best;
}

// The order decides what wins: yards override roads, mud is dug into the result, and rivers come
// last so that a bed cuts through a road crossing it.
float Country::Shaped(glm::vec2 p) const {
  float h = Base(p);
  const RoadHit road = roads_.Nearest(p);
  if (road.Line >= 0)
    h = glm::mix(RoadSurface(road), h, glm::smoothstep(road.HalfWidth, road.HalfWidth + Shoulder, road.Distance));
  float pad = 0.0f;
  const float w = PadWeight(p, &pad);
  if (w > 0.0f) h = glm::mix(h, pad, w);
  for (const MudSpot& mud : mud_) {
    const glm::vec2 q = p - mud.Centre;
    if (glm::dot(q, q) > mud.Length * mud.Length) continue;
    // Scales the offset so that the patch's edge is at length 1. Along the road, an 18 m patch has
    // its full dip out to 6.3 m from the middle and ends at 9 m.
    const glm::vec2 local(glm::dot(q, mud.Direction) / (0.5f * mud.Length),
                          (q.x * mud.Direction.y - q.y * mud.Direction.x) / (0.5f * mud.Width));
    const float weight = 1.0f - glm::smoothstep(0.7f, 1.0f, glm::length(local));
    h -= weight * (MudDip + 0.14f * (ValueNoise(p, 3.0f, 53u) - 0.5f));
  }
  const PolylineIndex::Hit river = riverIndex_.Nearest(p);
  if (river.Line >= 0) {
    const RiverBed& bed = rivers_[std::size_t(river.Line)];
    const float level = glm::mix(bed.Levels[std::size_t(river.Segment) - 1], bed.Levels[std::size_t(river.Segment)], river.T);
    const float x = river.Distance / bed.HalfWidth;
    // With half width 5 and depth 0.5, the bed lies 0.5 m under the water in the middle and 0.375
    // m at 2.5 m out; 15 m out the bank stands 1.2 m above it.
    const float profile = x < 1.0f ? level - bed.Depth * (1.0f - x * x) : level + BankSlope * (river.Distance - bed.HalfWidth);
    // min can only lower the ground, so land already below the bank line is not raised. The cut is
    // whole to 24 m and gone at 40 m.
    h = glm::mix(std::min(h, profile), h, glm::smoothstep(0.6f * RiverReach, RiverReach, river.Distance));
  }
  return h;
}

float Country::HeightAt(glm::vec2 xz) const {
  const float half = description_.HalfSize();
  return HeightfieldHeightAt(heights_, samples_, samples_, {description_.Spacing, description_.Spacing}, xz.x + half,
                             xz.y + half);
}

// Slopes are measured across two grid steps. With spacing 4 and ground climbing 1 m every 4 m
// eastwards, dx is 2 and (-2, 8, 0) normalises to y = 0.97.
glm::vec3 Country::NormalAt(glm::vec2 xz) const {
  const float e = description_.Spacing;
  const float dx = HeightAt(xz + glm::vec2(e, 0.0f)) - HeightAt(xz - glm::vec2(e, 0.0f));
  const float dz = HeightAt(xz + glm::vec2(0.0f, e)) - HeightAt(xz - glm::vec2(0.0f, e));
  return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
}

// Lakes are asked first, so a river running inside one reports the lake's level. The ground's own
// height is not compared.
float Country::WaterLevelAt(glm::vec2 xz) const {
  for (const Lake& lake : description_.Lakes)
    if (glm::length(xz - lake.Centre) < lake.Radius) return LakeLevel();
  const PolylineIndex::Hit river = riverIndex_.Nearest(xz);
  if (river.Line < 0) return -1e9f;
  const RiverBed& bed = rivers_[std::size_t(river.Line)];
  if (river.Distance > bed.HalfWidth) return -1e9f;
  return glm::mix(bed.Levels[std::size_t(river.Segment) - 1], bed.Levels[std::size_t(river.Segment)], river.T);
}

GroundCover Country::CoverAt(glm::vec2 xz, float normalY) const {
  GroundCover c;
  float left = 1.0f;
  // Each cover takes its part of what earlier ones left, so the shares cannot pass 1 and the order
  // of calls is the priority. Mud at 0.5 followed by road at 1 gives 0.5 each and leaves nothing.
  const auto take = [&left](float& share, float amount) {
    share = std::clamp(amount, 0.0f, 1.0f) * left;
    left -= share;
  };
  float mud = 0.0f;
  for (const MudSpot& spot : mud_) {
    const glm::vec2 q = xz - spot.Centre;
    if (glm::dot(q, q) > spot.Length * spot.Length) continue;
    const glm::vec2 local(glm::dot(q, spot.Direction) / (0.5f * spot.Length),
                          (q.x * spot.Direction.y - q.y * spot.Direction.x) / (0.5f * spot.Width));
    mud = std::max(mud, 1.0f - glm::smoothstep(0.75f, 1.05f, glm::length(local)));
  }
  take(c.Mud, mud);
  const RoadHit road = roads_.Nearest(xz);
  if (road.Line >= 0) {
    const float on = 1.0f - glm::smoothstep(road.HalfWidth - 0.8f, road.HalfWidth + 1.0f, road.Distance);
    take(road.Kind == RoadKind::Road ? c.Road : c.Track, on);
  }
  // Goes through its own variable because take overwrites the share it is given, and c.Road may
  // already hold a road's part.
  float gravel = 0.0f;
  take(gravel, PadWeight(xz));
  c.Road += gravel;
  float sand = 0.0f;
  const PolylineIndex::Hit river = riverIndex_.Nearest(xz);
  if (river.Line >= 0) sand = 1.0f - glm::smoothstep(rivers_[std::size_t(river.Line)].HalfWidth + 1.0f,
                                                       rivers_[std::size_t(river.Line)].HalfWidth + 4.0f, river.Distance);
  for (const Lake& lake : description_.Lakes)
    sand = std::max(sand, 1.0f - glm::smoothstep(lake.Radius + 4.0f, lake.Radius + 14.0f, glm::length(xz - lake.Centre)));
  take(c.Sand, sand);
  const float steep = glm::smoothstep(0.93f, 0.82f, normalY);
  // The noise shifts the share by up to an eighth and is scaled by steep, so level ground gets no
  // rock.
  take(c.Rock, steep + 0.25f * (ValueNoise(xz, 30.0f, 5u) - 0.5f) * steep);
  float field = 0.0f;
  for (const auto& f : description_.Fields) {
    const glm::vec2 d = xz - f.Centre;
    // Half the sum of the sides is at least half the diagonal, so this quick test is right for any
    // heading.
    const float reach = 0.5f * (f.Size.x + f.Size.y);
    if (std::abs(d.x) > reach || std::abs(d.y) > reach) continue;
    const glm::vec2 q = Rotate(d, -f.HeadingDegrees);
    field = std::max(field, Box(q, 0.5f * f.Size - glm::vec2(2.0f), 2.0f));
  }
  take(c.Field, field);
  float forest = 0.0f;
  for (const Forest& f : description_.Forests) {
    const glm::vec2 d = xz - f.Centre;
    if (std::abs(d.x) > 1.05f * f.Radius || std::abs(d.y) > 1.05f * f.Radius) continue;
    forest = std::max(forest, 1.0f - glm::smoothstep(0.85f * f.Radius, 1.05f * f.Radius, glm::length(d)));
  }
  take(c.Forest, forest * 0.9f);
  return c;
}

glm::vec3 Country::GroundColour(glm::vec2 p, float height, const GroundCover& c) const {
  const glm::vec3 lush(0.31f, 0.45f, 0.17f), dry(0.53f, 0.52f, 0.27f), heath(0.45f, 0.42f, 0.28f);
  const glm::vec3 rock(0.49f, 0.47f, 0.44f), dirt(0.50f, 0.38f, 0.24f), gravel(0.60f, 0.57f, 0.50f);
  const glm::vec3 mud(0.22f, 0.16f, 0.10f), sand(0.66f, 0.59f, 0.43f), floor(0.26f, 0.30f, 0.14f);
  const float patches = ValueNoise(p, 60.0f, 11u), fine = ValueNoise(p, 9.0f, 37u);
  glm::vec3 grass = glm::mix(lush, dry, glm::smoothstep(0.45f, 0.85f, 0.7f * patches + 0.3f * fine));
  grass = glm::mix(grass, heath, glm::smoothstep(35.0f, 55.0f, height));
  glm::vec3 fieldColour = lush;
  for (const auto& f : description_.Fields) {
    const glm::vec2 d = p - f.Centre;
    // The 3 m margin is wider than CoverAt's test, so a crop's colour is set wherever the Field
    // share is above zero.
    const float reach = 0.5f * (f.Size.x + f.Size.y) + 3.0f;
    if (std::abs(d.x) > reach || std::abs(d.y) > reach) continue;
    const glm::vec2 q = Rotate(d, -f.HeadingDegrees);
    if (std::abs(q.x) > 0.5f * f.Size.x + 3.0f || std::abs(q.y) > 0.5f * f.Size.y + 3.0f) continue;
    if (f.Crop == "wheat") fieldColour = glm::vec3(0.74f, 0.62f, 0.30f);
    else if (f.Crop == "barley") fieldColour = glm::vec3(0.66f, 0.64f, 0.36f);
    else fieldColour = glm::vec3(0.36f, 0.55f, 0.20f);
    // Rows, one every eight metres across the field, the way a drill leaves them.
    fieldColour *= 0.9f + 0.1f * std::sin(q.x * 0.785f);
  }
  // Grass gets what the shares leave. Shares adding up to more than 1 would make this weight
  // negative.
  const float grassShare = 1.0f - (c.Road + c.Track + c.Mud + c.Rock + c.Sand + c.Field + c.Forest);
  glm::vec3 colour = grass * grassShare + gravel * (0.94f + 0.1f * fine) * c.Road + dirt * (0.9f + 0.16f * fine) * c.Track +
                     mud * c.Mud + rock * (0.9f + 0.2f * patches) * c.Rock + sand * c.Sand + fieldColour * c.Field +
                     floor * (0.9f + 0.2f * fine) * c.Forest;
  return glm::clamp(colour, glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace dm::World
