/*
 * Builds one hidden caption per location under the map widget, placed by MapPosition so that it
 * sits on the location's dot. The result keeps the order of Layout().Locations, so the same index
 * fits both.
 */
#include "drive/world/world_map_labels.h"

#include "drive/world/world_map_image.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"

namespace dm::World {

std::vector<SceneObject*> BuildLargeMapLabels(SceneObject* map, const Country& country) {
  std::vector<SceneObject*> labels;
  for (const Location& location : country.Layout().Locations) {
    // The picture's rows run from the top; the interface's y from the bottom.
    const glm::vec2 at = MapPosition(country, location.Centre);
    // A location a quarter down the picture is anchored at 0.75, then lifted 34 units.
    SceneObject* label = Ui::CreateRect(map, location.Name, {at.x, 1.0f - at.y}, {0.0f, 34.0f}, {220.0f, 44.0f});
    Ui::AddImage(label, {0.08f, 0.08f, 0.10f, 0.75f}, SpriteShape::RoundedRectangle, 10.0f);
    SceneObject* text = Ui::CreateStretched(label, "Text", 4.0f);
    Ui::AddText(text, location.Label, 22.0f, {1.0f, 1.0f, 1.0f, 1.0f}, TextAnchor::MiddleCenter, FontFace::Bold);
    label->SetActive(false);
    labels.push_back(label);
  }
  return labels;
}

}  // namespace dm::World
