// The job board's map: a top-down picture of the drive's country (assets/data/world.json): its
// lakes, rivers and roads drawn as strings of dots along their lines, so a place's pin sits
// where the place is in the drive. Without that file it draws the stand-in country of
// assets/data/locations.json.
#include <algorithm>
#include <cmath>

#include "drive/world/world_description.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

// `at` is counted from the map's lower left corner. The pivot is moved to the middle so that the
// dot is centred there instead of having a corner on it. Dots ignore raycasts and so do not take
// presses meant for the pins.
void Dot(SceneObject* map, const char* name, glm::vec2 at, float diameter, glm::vec4 color) {
  SceneObject* dot = Ui::CreateRect(map, name, {0.0f, 0.0f}, at, {diameter, diameter});
  dot->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  Ui::AddImage(dot, color, SpriteShape::Circle)->RaycastTarget = false;
}

// A line through map points, drawn as dots `step` apart.
void DottedLine(SceneObject* map, const char* name, const std::vector<glm::vec2>& points, float diameter, float step,
                glm::vec4 color) {
  // Each segment draws its start but not its end, which the next segment draws as its own start,
  // so a joint gets one dot.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 a = points[i - 1], b = points[i];
    // Rounding up keeps the gaps no wider than `step`: a segment of 20 with a step of 6 gets 4
    // dots, 5 apart. At least one dot is drawn, so two equal points do not lead to a division by
    // zero.
    const int count = std::max(1, int(std::ceil(glm::length(b - a) / step)));
    for (int k = 0; k < count; ++k) Dot(map, name, a + (b - a) * (float(k) / float(count)), diameter, color);
  }
  // Closes the line with the end the loop leaves out. A single point gives one dot, an empty list
  // none.
  if (!points.empty()) Dot(map, name, points.back(), diameter, color);
}

// An axis-aligned strip from a to b (map units), `thickness` wide.
void Strip(SceneObject* map, const char* name, glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
  // The ends may come in either order. The strip reaches half its thickness past both: (10, 50) to
  // (40, 50) at thickness 14 becomes a 44 by 14 rectangle with its lower left at (3, 43). Strips
  // that meet at a corner therefore overlap.
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f)) + glm::vec2(thickness);
  SceneObject* strip = Ui::CreateRect(map, name, {0.0f, 0.0f}, lo - glm::vec2(thickness / 2), size);
  Ui::AddImage(strip, color, SpriteShape::RoundedRectangle, thickness / 2)->RaycastTarget = false;
}

void WorldMap(const World::Description& world, SceneObject* map) {
  const float side = kMenuMap.y;
  // The country's own square, a shade lighter than what lies beyond its border.
  SceneObject* land = Ui::CreateRect(map, "Country", {0.5f, 0.0f}, {0, 0}, {side, side});
  Ui::AddImage(land, Rgba(0x6A8A4C), SpriteShape::RoundedRectangle, 18)->RaycastTarget = false;
  auto at = [&](glm::vec2 xz) { return MenuMapPoint(world, xz) * kMenuMap; };
  // Uses the same lower bound of 1 as MenuMapPoint, so sizes and positions shrink alike. With a
  // side of 800 and a Size of 4000 the scale is 0.2, and a lake of Radius 100 is drawn 40 across.
  const float scale = side / std::max(1.0f, world.Size);
  for (const World::Forest& forest : world.Forests) Dot(map, "Forest", at(forest.Centre), 2 * forest.Radius * scale, Rgba(0x4A6538));
  // A field is drawn as a circle as wide as its longer side, so a long narrow one covers more of
  // the map than its true area.
  for (const World::Field& field : world.Fields)
    Dot(map, "Field", at(field.Centre), std::max(field.Size.x, field.Size.y) * scale, Rgba(0x8A9A58));
  for (const World::Lake& lake : world.Lakes) Dot(map, "Lake", at(lake.Centre), 2 * lake.Radius * scale, Rgba(0x4C86B8));
  for (const World::River& river : world.Rivers) {
    std::vector<glm::vec2> line;
    for (glm::vec2 p : river.Points) line.push_back(at(p));
    DottedLine(map, "River", line, 10, 6, Rgba(0x4C86B8));
  }
  // Locations are searched before junctions, so a location wins when both have the same name.
  auto node = [&](const std::string& name) -> std::optional<glm::vec2> {
    if (const World::Location* location = world.FindLocation(name)) return location->Centre;
    for (const World::Junction& junction : world.Junctions)
      if (junction.Name == name) return junction.Centre;
    return std::nullopt;
  };
  for (const World::Road& road : world.Roads) {
    const auto from = node(road.From), to = node(road.To);
    // A road with an unknown end is left out whole; the lines below dereference both ends.
    if (!from || !to) continue;
    std::vector<glm::vec2> line{at(*from)};
    for (glm::vec2 via : road.Via) line.push_back(at(via));
    line.push_back(at(*to));
    // Dots 8 wide and at most 6 apart merge into a solid line, while dots 6 wide and up to 7 apart
    // can show small gaps, so a track looks dotted.
    const bool better = road.Kind == World::RoadKind::Road;
    DottedLine(map, better ? "Road" : "Track", line, better ? 8 : 6, better ? 6 : 7,
               better ? Rgba(0xE2D2A8) : Rgba(0xA47E52));
  }
}

void StandInMap(MenuSceneParts& parts, SceneObject* map, glm::vec2 size) {
  auto point = [size](const nlohmann::json& p) { return glm::vec2(p.at(0).get<float>() * size.x, p.at(1).get<float>() * size.y); };
  // A missing "Rivers" key draws nothing. Strip fills the box between two points, so neighbouring
  // river points should share an x or a y; a slanting pair would become a broad block.
  for (const auto& river : parts.locations.value("Rivers", nlohmann::json::array()))
    for (std::size_t i = 1; i < river.size(); ++i) Strip(map, "River", point(river[i - 1]), point(river[i]), 14, Rgba(0x4C86B8));
  auto where = [&](const std::string& name) -> std::optional<glm::vec2> {
    for (const MenuLocation& place : parts.places)
      if (place.Name == name) return place.MapPoint * size;
    return std::nullopt;
  };
  for (const auto& road : parts.locations.value("Roads", nlohmann::json::array())) {
    if (!road.is_array() || road.size() != 2) continue;
    const auto a = where(road[0].get<std::string>()), b = where(road[1].get<std::string>());
    if (!a || !b) continue;
    // Country roads run along the field edges: across first, then up or down.
    const glm::vec2 corner{b->x, a->y};
    // From (100, 200) to (300, 500) the corner is (300, 200). When the places are already in line,
    // one of the strips shrinks to a 9 by 9 patch.
    Strip(map, "Road", *a, corner, 9, Rgba(0xC9B38A));
    Strip(map, "Road", corner, *b, 9, Rgba(0xC9B38A));
  }
}

}  // namespace

// Returns shares of the whole map, not map units, so callers multiply by kMenuMap. The country
// fills the map's height and is centred across it: on a 1000 by 600 map, a point on the west
// border a quarter of the way up gives (0.2, 0.25). Points beyond the border are not clamped.
glm::vec2 MenuMapPoint(const World::Description& world, glm::vec2 xz) {
  const float size = std::max(1.0f, world.Size);
  const glm::vec2 share = (xz + glm::vec2(world.HalfSize())) / size;  // 0..1, x east, z north
  const float side = kMenuMap.y;
  return {((kMenuMap.x - side) / 2 + share.x * side) / kMenuMap.x, share.y};
}

void BuildCountryMap(MenuSceneParts& parts, SceneObject* map) {
  const glm::vec2 size = map->GetComponent<RectTransform>()->Size();
  Ui::AddImage(map, Rgba(0x4E663A), SpriteShape::RoundedRectangle, 18);
  if (parts.world) {
    WorldMap(*parts.world, map);
    return;
  }
  Ui::AddImage(Ui::CreateRect(map, "Woods", {0.0f, 0.0f}, {size.x * 0.02f, size.y * 0.05f}, {size.x * 0.3f, size.y * 0.3f}),
               Rgba(0x4A6538), SpriteShape::RoundedRectangle, 40)->RaycastTarget = false;
  StandInMap(parts, map, size);
}

}  // namespace dm
