#pragma once
// The country worked out from its description, before any scene object exists: the road
// network, the rivers' smoothed beds and water levels, the fords, mud patches placed on their
// roads, and the terrain's heights with what lies on the ground at every point (road, mud,
// rock, field, water...). The scene builder, the map picture, the tests and the bench all read
// it; it is immutable once made and shared by the resources that build from it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "drive/world/road_network.h"
#include "drive/world/world_description.h"

namespace dm::World {

struct RiverBed {
  std::vector<glm::vec2> Points;
  std::vector<float> Levels;  // the water surface at each point, never rising downstream
  float HalfWidth = 5.0f;
  float Depth = 0.5f;
};

struct MudSpot {
  glm::vec2 Centre{0.0f};
  glm::vec2 Direction{0.0f, 1.0f};  // along the road
  float Length = 18.0f;
  float Width = 8.0f;
  int Road = 0;
};

struct StationSpot {
  glm::vec2 Centre{0.0f};      // the forecourt's middle
  glm::vec2 Facing{0.0f, 1.0f};  // from the forecourt towards the road
  float RoadHeight = 0.0f;
};

// What covers the ground at a point, as shares that add up to at most 1; the rest is grass.
struct GroundCover {
  float Road = 0.0f;    // gravel of a better road or a yard
  float Track = 0.0f;   // dirt
  float Mud = 0.0f;
  float Rock = 0.0f;    // bare slope
  float Sand = 0.0f;    // shores and river beds
  float Field = 0.0f;
  float Forest = 0.0f;  // forest floor
};

class Country {
 public:
  explicit Country(Description description);
  Country(const Country&) = delete;
  Country& operator=(const Country&) = delete;

  const Description& Layout() const { return description_; }
  const RoadNetwork& Roads() const { return roads_; }
  const std::vector<RiverBed>& Rivers() const { return rivers_; }
  const std::vector<Ford>& Fords() const { return fords_; }
  const std::vector<MudSpot>& MudSpots() const { return mud_; }
  const std::vector<StationSpot>& Stations() const { return stations_; }
  float LakeLevel() const { return 0.0f; }

  int Samples() const { return samples_; }
  const std::vector<float>& Heights() const { return heights_; }  // row-major from (-half, -half)
  // The ground under (x, z) by the collider's triangles; edge values outside.
  float HeightAt(glm::vec2 xz) const;
  glm::vec3 NormalAt(glm::vec2 xz) const;
  GroundCover CoverAt(glm::vec2 xz) const { return CoverAt(xz, NormalAt(xz).y); }
  // With the ground's normal already known (the mesh builder has it from the grid).
  GroundCover CoverAt(glm::vec2 xz, float normalY) const;
  // The painted colour of the ground there (sRGB), before the detail maps.
  glm::vec3 GroundColour(glm::vec2 xz, float height, const GroundCover& cover) const;
  // The water surface of the river or lake under a point, or nullopt-like -1e9 when dry.
  float WaterLevelAt(glm::vec2 xz) const;

  // The share of a location's yard or a station's forecourt at a point (1 inside, 0 beyond).
  float PadWeight(glm::vec2 xz, float* padHeight = nullptr) const;

 private:
  float Base(glm::vec2 p) const;
  float RoadSurface(const RoadHit& hit) const;
  float Shaped(glm::vec2 p) const;

  Description description_;
  RoadNetwork roads_;
  std::vector<RiverBed> rivers_;
  PolylineIndex riverIndex_;
  std::vector<Ford> fords_;
  std::vector<MudSpot> mud_;
  std::vector<StationSpot> stations_;
  std::vector<std::vector<float>> roadProfiles_;  // smoothed ground height at each road point
  std::vector<float> padHeights_;                 // per location, then per station
  int samples_ = 0;
  std::vector<float> heights_;
};

using CountryPtr = std::shared_ptr<const Country>;

// Smooth lattice noise in 0..1, features `cell` metres across.
float ValueNoise(glm::vec2 p, float cell, unsigned seed);

}  // namespace dm::World
