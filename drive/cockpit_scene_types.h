#pragma once
#include "platform/scene/scene_types.h"

namespace dm {

class PlayController;

void DefineCockpitFields(SceneTypes::Describer<PlayController>& d);

}  // namespace dm
