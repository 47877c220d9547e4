#pragma once
// The drive's large map: the country drawn from the world's description (land, forests,
// lakes, rivers, roads, fuel stations, every location with its caption) and a mark that
// follows the truck while the map is shown. Each location has an object under "Locations"
// named after it, with a hidden child "Text" that the drive's start turns into "START" or
// "FINISH" (PlayController.MiniMapBigLocations).
#include "drive/world/world_description.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class SceneObject;

class LargeMapMarker final : public Component {
 public:
  float WorldSize = 3200.0f;  // metres across the drawn square
  ObjectHandle Truck;         // found as the active player vehicle when null

  void OnFrame() override;
};

// Draws the map into `parent` (a square rect is best) and returns its "Locations" holder.
SceneObject* BuildLargeMap(SceneObject& parent, const World::Description& world);

}  // namespace dm
