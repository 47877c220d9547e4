#pragma once
// The large map's location labels: under a map widget whose rect shows the whole country (as
// RenderWorldMap draws it), one object per location, named after it, anchored where the
// location lies, with a child text "Text" holding the location's caption. They start hidden;
// the drive shows the start's and the destination's and writes "START" / "FINISH" in them.
#include <vector>

#include "drive/world/world_country.h"

namespace dm {
class SceneObject;
}

namespace dm::World {

std::vector<SceneObject*> BuildLargeMapLabels(SceneObject* map, const Country& country);

}  // namespace dm::World
