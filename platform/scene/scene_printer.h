#pragma once
// Writes live objects back as scene file text through the type registry: what a file would
// have to say to build the same tree. Loading the printed form builds the same tree again.
#include "platform/scene/scene_types.h"

namespace dm {

class Engine;

// One object and its children as a scene file object. Components the registry does not know
// (meshes a generator made) are left out.
SceneJson PrintSceneObject(const SceneObject& object, int parentLayer = 0);
// The registered components of one object with all their fields, by type name.
SceneJson PrintComponents(const SceneObject& object);
// Every root object: {"objects": [...]}.
SceneJson PrintScene(const Engine& engine);

}  // namespace dm
