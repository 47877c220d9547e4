/*
 * Draws the country as a flat map out of UI dots and keeps a marker on the truck's place in it.
 * BuildLargeMap makes a square in the parent, and a Painter turns world positions into positions
 * in that square for everything it draws, with roads and rivers as rows of dots. LargeMapMarker
 * then repeats the same conversion each frame, so both have to use the same world size.
 */
#include "drive/large_map.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

using Ui::Rgba;

// Converts with the world's origin at the middle of the square. With side 400 and worldSize 2000,
// the point (500, -500) becomes (0.75, 0.25) of the side, which is (300, 100).
struct Painter {
  SceneObject* map;
  float side;
  float worldSize;

  // North (+z) up, east (+x) right; the rect's pivot is its lower-left corner.
  glm::vec2 At(glm::vec2 xz) const { return (xz / worldSize + glm::vec2(0.5f)) * side; }

  SceneObject* Dot(const char* name, glm::vec2 at, float diameter, glm::vec4 color, SceneObject* under = nullptr) const {
    SceneObject* dot = Ui::CreateRect(under ? under : map, name, {0.0f, 0.0f}, at, {diameter, diameter});
    // A centred pivot puts the middle of the dot on the point, whatever its diameter.
    dot->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddImage(dot, color, SpriteShape::Circle)->RaycastTarget = false;
    return dot;
  }

  void Line(const char* name, const std::vector<glm::vec2>& world, float diameter, float step, glm::vec4 color) const {
    for (std::size_t i = 1; i < world.size(); ++i) {
      const glm::vec2 a = At(world[i - 1]), b = At(world[i]);
      // Rounding up keeps the gaps no wider than step: a stretch of 10 with step 4 gets 3 dots, at
      // 0, 1/3 and 2/3 of it. Its end is left to the next stretch or to the closing dot below, so
      // corners are not drawn twice. Two equal points still give one dot.
      const int count = std::max(1, int(std::ceil(glm::length(b - a) / step)));
      for (int k = 0; k < count; ++k) Dot(name, a + (b - a) * (float(k) / float(count)), diameter, color);
    }
    if (!world.empty()) Dot(name, At(world.back()), diameter, color);
  }
};

// Locations are searched before junctions, so a location wins when both have the name.
std::optional<glm::vec2> NodeAt(const World::Description& world, const std::string& name) {
  for (const World::Location& l : world.Locations)
    if (l.Name == name) return l.Centre;
  for (const World::Junction& j : world.Junctions)
    if (j.Name == name) return j.Centre;
  return std::nullopt;
}

// A road with an unknown end gives an empty line, which Line draws as nothing and the fuel
// stations skip.
std::vector<glm::vec2> RoadLine(const World::Description& world, const World::Road& road) {
  const auto from = NodeAt(world, road.From), to = NodeAt(world, road.To);
  if (!from || !to) return {};
  std::vector<glm::vec2> line{*from};
  line.insert(line.end(), road.Via.begin(), road.Via.end());
  line.push_back(*to);
  return line;
}

// The point `share` of the way along a line.
glm::vec2 Along(const std::vector<glm::vec2>& line, float share) {
  float total = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) total += glm::length(line[i] - line[i - 1]);
  // Walks the line, using up this length piece by piece. For pieces of 10 and 30 and a share of
  // 0.5 it starts at 20, has 10 left after the first piece and stops a third of the way along the
  // second.
  float left = std::clamp(share, 0.0f, 1.0f) * total;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float piece = glm::length(line[i] - line[i - 1]);
    // The test for a positive length avoids dividing by zero where two points coincide.
    if (left <= piece && piece > 0.0f) return line[i - 1] + (line[i] - line[i - 1]) * (left / piece);
    left -= piece;
  }
  return line.empty() ? glm::vec2(0.0f) : line.back();
}

}  // namespace

SceneObject* BuildLargeMap(SceneObject& parent, const World::Description& world) {
  const glm::vec2 size = parent.GetComponent<RectTransform>()->Size();
  const float side = std::min(size.x, size.y);
  SceneObject* map = Ui::CreateRect(&parent, "Country", {0.5f, 0.5f}, {0.0f, 0.0f}, {side, side});
  Ui::AddImage(map, Rgba(0x5E7E44), SpriteShape::RoundedRectangle, 14)->RaycastTarget = false;
  // Dots are laid out from the lower-left corner of the square.
  SceneObject* layer = Ui::CreateStretched(map, "Layer");
  // A world size below 1 counts as 1, which keeps the divisions in At and in scale away from zero.
  const Painter paint{layer, side, std::max(1.0f, world.Size)};
  const float scale = side / paint.worldSize;
  for (const World::Forest& f : world.Forests) paint.Dot("Forest", paint.At(f.Centre), 2.0f * f.Radius * scale, Rgba(0x3F5A30));
  // A field is drawn as a circle as wide as its longer side, so a narrow one looks larger than it
  // is.
  for (const World::Field& f : world.Fields)
    paint.Dot("Field", paint.At(f.Centre), std::max(f.Size.x, f.Size.y) * scale, Rgba(0x8A9A58));
  for (const World::Lake& l : world.Lakes) paint.Dot("Lake", paint.At(l.Centre), 2.0f * l.Radius * scale, Rgba(0x4C86B8));
  for (const World::River& r : world.Rivers) paint.Line("River", r.Points, 7.0f, 4.0f, Rgba(0x4C86B8));
  for (const World::Road& road : world.Roads) {
    const bool better = road.Kind == World::RoadKind::Road;
    paint.Line(better ? "Road" : "Track", RoadLine(world, road), better ? 6.0f : 4.0f, 4.0f,
               better ? Rgba(0xE8DAB2) : Rgba(0xA47E52));
  }
  for (const World::FuelStation& station : world.FuelStations) {
    // The road is an index into world.Roads, and a station whose index is outside it gets no mark.
    if (station.Road < 0 || std::size_t(station.Road) >= world.Roads.size()) continue;
    const auto line = RoadLine(world, world.Roads[std::size_t(station.Road)]);
    if (line.empty()) continue;
    SceneObject* mark = paint.Dot("FuelStation", paint.At(Along(line, station.At)), 16.0f, Rgba(0xF6C453));
    Ui::AddText(Ui::CreateStretched(mark, "Icon"), "\xEF\x82\xB0", 10.0f, Rgba(0x15111C), TextAnchor::MiddleCenter,
                FontFace::Icons);
  }
  for (const World::Location& l : world.Locations) {
    SceneObject* place = paint.Dot("Place", paint.At(l.Centre), 14.0f, Rgba(0xFFF4E0));
    SceneObject* caption = Ui::CreateRect(place, "Caption", {0.5f, 0.5f}, {0.0f, -17.0f}, {160.0f, 22.0f});
    caption->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddText(caption, l.Label.empty() ? l.Name : l.Label, 16.0f, Rgba(0xFFFFFF), TextAnchor::MiddleCenter,
                FontFace::Bold);
  }
  // The START and FINISH badges, one per location, shown by the drive's start.
  SceneObject* locations = Ui::CreateStretched(layer, "Locations");
  for (const World::Location& l : world.Locations) {
    // The badge is named after the location's Name, not its Label, so it has to be looked up by
    // Name.
    SceneObject* badge = Ui::CreateRect(locations, l.Name, {0.0f, 0.0f}, paint.At(l.Centre) + glm::vec2(0.0f, 24.0f),
                                        {110.0f, 30.0f});
    badge->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddImage(badge, Rgba(0x15111C, 0.85f), SpriteShape::RoundedRectangle, 10)->RaycastTarget = false;
    Ui::AddText(Ui::CreateStretched(badge, "Text"), "", 18.0f, Rgba(0xF6C453), TextAnchor::MiddleCenter, FontFace::Bold);
    badge->SetActive(false);
  }
  SceneObject* truck = paint.Dot("Truck", paint.At({0.0f, 0.0f}), 22.0f, Rgba(0xE0483C));
  // Positions count from the lower-left corner of the 22-wide truck dot, so (11, 11) is its
  // centre.
  paint.Dot("Core", {11.0f, 11.0f}, 10.0f, Rgba(0xFFFFFF), truck);
  auto* marker = truck->AddComponent<LargeMapMarker>();
  marker->WorldSize = paint.worldSize;
  return locations;
}

void LargeMapMarker::OnFrame() {
  SceneObject* truck = Truck.Get();
  // A truck set in the Truck handle comes first; the active player vehicle is only asked for when
  // there is none.
  if (!truck)
    if (VehicleController* active = VehicleSceneManager::ActivePlayerVehicle(GetEngine())) truck = &active->Object();
  RectTransform* rect = Object().GetComponent<RectTransform>();
  const SceneObject* parent = Object().Parent();
  const RectTransform* area = parent ? parent->GetComponent<RectTransform>() : nullptr;
  // Without a truck or a rect to measure by, the marker stays where it last was.
  if (!truck || !rect || !area) return;
  const glm::vec3 at = truck->GetTransform().Position();
  rect->AnchoredPosition = (glm::vec2(at.x, at.z) / WorldSize + glm::vec2(0.5f)) * area->Size();
}

}  // namespace dm
