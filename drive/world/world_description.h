#pragma once
// The drive's country as a designer writes it (assets/data/world.json): the terrain's size and
// hills, lakes and rivers, the locations with their start and finish spots, the junctions and
// the roads between them, mud, fuel stations, forests, fields and the scenery zones. Reading is
// strict: a missing field, a road to an unknown node or a name that cannot be part of a
// resource path is an error naming the field, and no world is made from a bad file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dm::World {

struct Hill {
  glm::vec2 Centre{0.0f};
  float Height = 0.0f;
  float Radius = 1.0f;
};

struct Lake {
  std::string Name;
  glm::vec2 Centre{0.0f};
  float Radius = 1.0f;
  float Depth = 1.0f;
};

struct River {
  std::string Name;
  std::vector<glm::vec2> Points;
  float Width = 10.0f;
  float Depth = 0.5f;  // at the middle of the bed, everywhere: every crossing is a ford
};

// A spot relative to its location: an offset in metres and a heading in degrees (0 faces +z,
// 90 faces +x).
struct Spot {
  glm::vec2 Offset{0.0f};
  float HeadingDegrees = 0.0f;
};

enum class LocationKind { Village, Farm, Harbour, Sawmill, Quarry, Depot };

struct Location {
  std::string Name;  // also a resource-path part: letters and digits only
  LocationKind Kind = LocationKind::Village;
  glm::vec2 Centre{0.0f};
  float HeadingDegrees = 0.0f;
  std::string Label;  // the large map's caption
  std::vector<Spot> Starts;
  std::vector<Spot> Finishes;
};

struct Junction {
  std::string Name;
  glm::vec2 Centre{0.0f};
};

enum class RoadKind { Road, Track };

struct Road {
  std::string From, To;
  RoadKind Kind = RoadKind::Track;
  std::vector<glm::vec2> Via;
};

struct Mud {
  int Road = 0;
  float At = 0.5f;  // share of the road's length from its From end
  float Length = 18.0f;
};

struct FuelStation {
  int Road = 0;
  float At = 0.5f;
  int Side = 1;  // +1 right of the road looking from From to To, -1 left
};

struct Forest {
  std::string Name;
  glm::vec2 Centre{0.0f};
  float Radius = 100.0f;
  int Trees = 100;
  float Pines = 0.5f;  // share of pines
};

struct Field {
  glm::vec2 Centre{0.0f};
  glm::vec2 Size{100.0f};  // width across, length along the heading
  float HeadingDegrees = 0.0f;
  std::string Crop;  // "wheat", "barley" or "grass"
};

struct Zone {
  std::string Name;
  glm::vec2 Centre{0.0f};
  float Radius = 100.0f;
};

struct Description {
  float Size = 3200.0f;
  float Spacing = 4.0f;
  int ChunkCells = 80;
  unsigned Seed = 1;
  std::vector<Hill> Hills;
  std::vector<Lake> Lakes;
  std::vector<River> Rivers;
  std::vector<Location> Locations;
  std::vector<Junction> Junctions;
  std::vector<Road> Roads;
  float RoadWidth = 8.0f, TrackWidth = 5.5f;
  std::vector<Mud> MudPatches;
  std::vector<FuelStation> FuelStations;
  std::vector<Forest> Forests;
  std::vector<Field> Fields;
  std::vector<Zone> Zones;

  int Samples() const { return int(Size / Spacing + 0.5f) + 1; }
  float HalfSize() const { return 0.5f * Size; }
  const Location* FindLocation(std::string_view name) const;
  float WidthOf(RoadKind kind) const { return kind == RoadKind::Road ? RoadWidth : TrackWidth; }
};

// nullopt with a reason ("roads[3].to: no location or junction is called \"Nowhere\"").
std::optional<Description> Parse(const nlohmann::json& json, std::string* error);
// assets/data/world.json; nullopt with a reason when it is missing or wrong.
std::optional<Description> LoadDefault(std::string* error);

// Letters and digits, starting with a letter: safe inside "MiniMap/<a>/To<b>".
bool IsPathSafeName(std::string_view name);
std::string_view KindName(LocationKind kind);

}  // namespace dm::World
