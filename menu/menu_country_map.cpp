// The job board's map: a top-down picture of the country drawn from assets/data/locations.json
// (land, rivers, the roads between places). It stands in for the drive world's own map picture.
#include <algorithm>

#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

// An axis-aligned strip from a to b (map units), `thickness` wide.
void Strip(SceneObject* map, const char* name, glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f)) + glm::vec2(thickness);
  SceneObject* strip = Ui::CreateRect(map, name, {0.0f, 0.0f}, lo - glm::vec2(thickness / 2), size);
  Ui::AddImage(strip, color, SpriteShape::RoundedRectangle, thickness / 2)->RaycastTarget = false;
}

glm::vec2 Point(const nlohmann::json& p, glm::vec2 size) {
  return {p.at(0).get<float>() * size.x, p.at(1).get<float>() * size.y};
}

}  // namespace

void BuildCountryMap(MenuSceneParts& parts, SceneObject* map) {
  const glm::vec2 size = map->GetComponent<RectTransform>()->Size();
  Ui::AddImage(map, Rgba(0x5E7A45), SpriteShape::RoundedRectangle, 18);
  // Darker woods and a pale field or two give the land some shape.
  Ui::AddImage(Ui::CreateRect(map, "Woods", {0.0f, 0.0f}, {size.x * 0.02f, size.y * 0.05f}, {size.x * 0.3f, size.y * 0.3f}),
               Rgba(0x4A6538), SpriteShape::RoundedRectangle, 40)->RaycastTarget = false;
  Ui::AddImage(Ui::CreateRect(map, "Fields", {0.0f, 0.0f}, {size.x * 0.62f, size.y * 0.62f}, {size.x * 0.34f, size.y * 0.3f}),
               Rgba(0x7E8F52), SpriteShape::RoundedRectangle, 30)->RaycastTarget = false;
  for (const auto& river : parts.locations.value("Rivers", nlohmann::json::array())) {
    for (std::size_t i = 1; i < river.size(); ++i)
      Strip(map, "River", Point(river[i - 1], size), Point(river[i], size), 14, Rgba(0x4C86B8));
  }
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
    Strip(map, "Road", *a, corner, 9, Rgba(0xC9B38A));
    Strip(map, "Road", corner, *b, 9, Rgba(0xC9B38A));
  }
}

}  // namespace dm
