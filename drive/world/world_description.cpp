/*
 * Turns the JSON tree of a world into a Description, or into a message naming the field at fault.
 * The small readers carry the path of the object they look at and throw Fault; Parse catches it
 * and hands back nullopt with the text. Read's order matters: locations and junctions fill the set
 * of names that road ends are checked against, roads must be stored before mud and fuel stations
 * index them, and zones may borrow the centre of a location already read.
 */
#include "drive/world/world_description.h"

#include <cctype>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_data.h"

namespace dm::World {
namespace {

using nlohmann::json;

// A fault in the file, with the path of the field it is about.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reference points into the caller's tree, so it lasts only as long as that tree does. With
// path "world.roads[3]" and key "to", a missing field reads "world.roads[3].to: missing".
const json& Field(const json& object, const std::string& path, const char* key) {
  if (!object.is_object()) throw Fault(path + ": expected an object");
  auto it = object.find(key);
  if (it == object.end()) throw Fault(path + "." + key + ": missing");
  return *it;
}

// Whole numbers pass as well and come back as float, which is exact for them up to 16777216.
float Number(const json& object, const std::string& path, const char* key) {
  const json& value = Field(object, path, key);
  if (!value.is_number()) throw Fault(path + "." + key + ": expected a number");
  return value.get<float>();
}

// Only an absent key gives the fallback; a key that is there with the wrong type is still a fault.
float NumberOr(const json& object, const std::string& path, const char* key, float fallback) {
  return object.contains(key) ? Number(object, path, key) : fallback;
}

std::string Text(const json& object, const std::string& path, const char* key) {
  const json& value = Field(object, path, key);
  if (!value.is_string()) throw Fault(path + "." + key + ": expected a string");
  return value.get<std::string>();
}

// An empty list passes here; callers that need a minimum count check it themselves.
const json& List(const json& object, const std::string& path, const char* key) {
  const json& value = Field(object, path, key);
  if (!value.is_array()) throw Fault(path + "." + key + ": expected a list");
  return value;
}

std::string At(const std::string& path, const char* key, std::size_t index) {
  return path + "." + key + "[" + std::to_string(index) + "]";
}

// The size is tested before any element is touched, as indexing a const array past its end is
// undefined. Numbers after the second are ignored.
glm::vec2 Point(const json& value, const std::string& path) {
  if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
    throw Fault(path + ": expected [x, z]");
  return {value[0].get<float>(), value[1].get<float>()};
}

glm::vec2 Centre(const json& object, const std::string& path) {
  return {Number(object, path, "x"), Number(object, path, "z")};
}

// Unlike Point, this wants the exact count of numbers. Refusing an empty list means a location
// that was read has at least one start and one finish.
std::vector<Spot> Spots(const json& object, const std::string& path, const char* key) {
  std::vector<Spot> spots;
  const json& list = List(object, path, key);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& v = list[i];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      throw Fault(At(path, key, i) + ": expected [dx, dz, heading]");
    spots.push_back({{v[0].get<float>(), v[1].get<float>()}, v[2].get<float>()});
  }
  if (spots.empty()) throw Fault(path + "." + key + ": needs at least one spot");
  return spots;
}

// Compares with KindName's own spellings, so the two cannot drift apart. A new kind must be added
// to this list, to KindName and to the message below.
LocationKind KindOf(const std::string& text, const std::string& path) {
  for (LocationKind kind : {LocationKind::Village, LocationKind::Farm, LocationKind::Harbour, LocationKind::Sawmill,
                            LocationKind::Quarry, LocationKind::Depot})
    if (text == KindName(kind)) return kind;
  throw Fault(path + ".kind: \"" + text + "\" is none of village, farm, harbour, sawmill, quarry, depot");
}

std::string SafeName(const json& object, const std::string& path) {
  std::string name = Text(object, path, "name");
  if (!IsPathSafeName(name)) throw Fault(path + ".name: \"" + name + "\" must be letters and digits, starting with a letter");
  return name;
}

// A road's share along it, 0..1.
float Share(const json& object, const std::string& path) {
  const float at = Number(object, path, "at");
  if (at < 0.0f || at > 1.0f) throw Fault(path + ".at: must lie between 0 and 1");
  return at;
}

// Works only once d.Roads is full, since its size is the upper limit; with no roads even 0 is
// refused. The range is tested before the cast, because casting a float that int cannot hold is
// undefined. An index of 2.5 casts to 2, differs from it and is a fault.
int RoadIndex(const json& object, const std::string& path, const Description& d) {
  const float road = Number(object, path, "road");
  if (road < 0.0f || road >= float(d.Roads.size()) || road != float(int(road)))
    throw Fault(path + ".road: no road has index " + Field(object, path, "road").dump());
  return int(road);
}

Description Read(const json& root) {
  Description d;
  const std::string t = "terrain";
  const json& terrain = Field(root, "world", "terrain");
  d.Size = Number(terrain, t, "size");
  d.Spacing = Number(terrain, t, "spacing");
  d.ChunkCells = int(Number(terrain, t, "chunkCells"));
  d.Seed = unsigned(Number(terrain, t, "seed"));
  // Must run before the first call of Samples(), which divides by Spacing.
  if (d.Size < 100.0f || d.Spacing < 0.5f || d.Size / d.Spacing > 4096.0f)
    throw Fault("terrain: size from 100 m, spacing from 0.5 m, at most 4096 cells across");
  // Samples() counts grid points, one more than the cells. Size 3200 at spacing 4 gives 801 points
  // and 800 cells: chunks of 80 fit ten times, chunks of 75 would leave 50 over. Testing for less
  // than 8 first also keeps zero out of the remainder.
  if (d.ChunkCells < 8 || (d.Samples() - 1) % d.ChunkCells != 0)
    throw Fault("terrain.chunkCells: must divide the " + std::to_string(d.Samples() - 1) + " cells across");
  const json& hills = List(terrain, t, "hills");
  for (std::size_t i = 0; i < hills.size(); ++i) {
    const std::string p = At(t, "hills", i);
    // A radius below 1 is raised to 1 rather than refused.
    d.Hills.push_back({Centre(hills[i], p), Number(hills[i], p, "height"), std::max(1.0f, Number(hills[i], p, "radius"))});
  }
  const json& lakes = List(root, "world", "lakes");
  for (std::size_t i = 0; i < lakes.size(); ++i) {
    const std::string p = At("world", "lakes", i);
    d.Lakes.push_back({Text(lakes[i], p, "name"), Centre(lakes[i], p), Number(lakes[i], p, "radius"), Number(lakes[i], p, "depth")});
  }
  const json& rivers = List(root, "world", "rivers");
  for (std::size_t i = 0; i < rivers.size(); ++i) {
    const std::string p = At("world", "rivers", i);
    River river{Text(rivers[i], p, "name"), {}, Number(rivers[i], p, "width"), Number(rivers[i], p, "depth")};
    const json& points = List(rivers[i], p, "points");
    for (std::size_t k = 0; k < points.size(); ++k) river.Points.push_back(Point(points[k], At(p, "points", k)));
    if (river.Points.size() < 2) throw Fault(p + ".points: a river needs two points or more");
    d.Rivers.push_back(std::move(river));
  }

  // One set serves locations, junctions and, later, zones, so a name is unique across all three
  // and a road's end can mean just one place.
  std::set<std::string> names;
  const json& locations = List(root, "world", "locations");
  for (std::size_t i = 0; i < locations.size(); ++i) {
    const std::string p = At("world", "locations", i);
    const json& l = locations[i];
    Location location{SafeName(l, p), KindOf(Text(l, p, "kind"), p), Centre(l, p), Number(l, p, "heading"),
                      Text(l, p, "label"), Spots(l, p, "starts"), Spots(l, p, "finishes")};
    // insert() reports false when the name is already in the set.
    if (!names.insert(location.Name).second) throw Fault(p + ".name: \"" + location.Name + "\" is used twice");
    d.Locations.push_back(std::move(location));
  }
  if (d.Locations.size() < 2) throw Fault("world.locations: a country needs two locations or more");
  const json& junctions = List(root, "world", "junctions");
  for (std::size_t i = 0; i < junctions.size(); ++i) {
    const std::string p = At("world", "junctions", i);
    Junction junction{SafeName(junctions[i], p), Centre(junctions[i], p)};
    if (!names.insert(junction.Name).second) throw Fault(p + ".name: \"" + junction.Name + "\" is used twice");
    d.Junctions.push_back(std::move(junction));
  }
  const json& roads = List(root, "world", "roads");
  for (std::size_t i = 0; i < roads.size(); ++i) {
    const std::string p = At("world", "roads", i);
    const json& r = roads[i];
    Road road{Text(r, p, "from"), Text(r, p, "to"), RoadKind::Track, {}};
    // At this point the set holds only locations and junctions; zone names join it later, so a
    // road cannot end at a zone.
    for (const char* end : {"from", "to"})
      if (!names.count(Text(r, p, end)))
        throw Fault(p + "." + end + ": no location or junction is called \"" + Text(r, p, end) + "\"");
    // This also refuses a loop that leaves a place and returns to it through via points.
    if (road.From == road.To) throw Fault(p + ": a road must join two different places");
    const std::string kind = Text(r, p, "kind");
    // The road was built as a track, so "track" needs no assignment, but the field itself is
    // required.
    if (kind == "road") road.Kind = RoadKind::Road;
    else if (kind != "track") throw Fault(p + ".kind: \"" + kind + "\" is neither road nor track");
    // Without "via" the list stays empty.
    if (r.contains("via")) {
      const json& via = List(r, p, "via");
      for (std::size_t k = 0; k < via.size(); ++k) road.Via.push_back(Point(via[k], At(p, "via", k)));
    }
    d.Roads.push_back(std::move(road));
  }
  const json& widths = Field(root, "world", "roadWidths");
  d.RoadWidth = Number(widths, "roadWidths", "road");
  d.TrackWidth = Number(widths, "roadWidths", "track");

  const json& mud = List(root, "world", "mud");
  for (std::size_t i = 0; i < mud.size(); ++i) {
    const std::string p = At("world", "mud", i);
    d.MudPatches.push_back({RoadIndex(mud[i], p, d), Share(mud[i], p), NumberOr(mud[i], p, "length", 18.0f)});
  }
  const json& stations = List(root, "world", "fuelStations");
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const std::string p = At("world", "fuelStations", i);
    // Only the sign of side counts: -0.2 becomes -1, while 0 and 3 become 1.
    d.FuelStations.push_back({RoadIndex(stations[i], p, d), Share(stations[i], p), Number(stations[i], p, "side") < 0 ? -1 : 1});
  }
  const json& forests = List(root, "world", "forests");
  for (std::size_t i = 0; i < forests.size(); ++i) {
    const std::string p = At("world", "forests", i);
    const json& f = forests[i];
    d.Forests.push_back({Text(f, p, "name"), Centre(f, p), Number(f, p, "radius"), int(Number(f, p, "trees")),
                         Number(f, p, "pines")});
  }
  const json& fields = List(root, "world", "fields");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string p = At("world", "fields", i);
    const json& f = fields[i];
    d.Fields.push_back({Centre(f, p), {Number(f, p, "width"), Number(f, p, "length")}, Number(f, p, "heading"),
                        Text(f, p, "crop")});
  }
  const json& zones = List(root, "world", "zones");
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const std::string p = At("world", "zones", i);
    const json& z = zones[i];
    Zone zone{SafeName(z, p), {}, Number(z, p, "radius")};
    // A zone tied to a location copies its centre, and x and z are not read; otherwise both are
    // required.
    if (z.contains("location")) {
      const std::string at = Text(z, p, "location");
      const Location* l = d.FindLocation(at);
      if (!l) throw Fault(p + ".location: no location is called \"" + at + "\"");
      zone.Centre = l->Centre;
    } else {
      zone.Centre = Centre(z, p);
    }
    // A zone cannot share the name of the location it is centred on, because that name is already
    // in the set.
    if (zone.Name == "Environment" || !names.insert(zone.Name).second)
      throw Fault(p + ".name: \"" + zone.Name + "\" is taken");
    d.Zones.push_back(std::move(zone));
  }
  return d;
}

}  // namespace

// The match is exact, case included. The pointer goes into Locations, so it dies when that vector
// grows or the Description goes away; it is null when nothing matches.
const Location* Description::FindLocation(std::string_view name) const {
  for (const Location& l : Locations)
    if (l.Name == name) return &l;
  return nullptr;
}

// "Farm2" passes, "2Farm" and "Old Mill" do not. The casts are needed because isalpha and isalnum
// are undefined for negative char values.
bool IsPathSafeName(std::string_view name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The views point at string literals, so callers may keep them.
std::string_view KindName(LocationKind kind) {
  switch (kind) {
    case LocationKind::Village: return "village";
    case LocationKind::Farm: return "farm";
    case LocationKind::Harbour: return "harbour";
    case LocationKind::Sawmill: return "sawmill";
    case LocationKind::Quarry: return "quarry";
    case LocationKind::Depot: return "depot";
  }
  return "";
}

// error may be null and is left alone on success. Faults and the JSON library's own exceptions
// become nullopt; anything else, such as running out of memory, passes through to the caller. A
// half-filled Description is lost with the exception.
std::optional<Description> Parse(const json& json, std::string* error) {
  try {
    return Read(json);
  } catch (const Fault& fault) {
    if (error) *error = fault.what();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

std::optional<Description> LoadDefault(std::string* error) {
  const auto json = Assets::LoadJson("data/world.json");
  if (!json) {
    if (error) *error = "assets/data/world.json could not be read";
    return std::nullopt;
  }
  auto description = Parse(*json, error);
  // Parse has just written the reason, so this puts the file's name in front of it.
  if (!description && error) *error = "assets/data/world.json: " + *error;
  return description;
}

}  // namespace dm::World
