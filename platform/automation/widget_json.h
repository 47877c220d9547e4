#pragma once
// JSON views of scene objects and their widgets, as the automation driver prints them.
#include <nlohmann/json.hpp>

namespace dm {

class SceneObject;

// The object with its widgets' state and, down to `depth` levels, its children.
nlohmann::json ObjectToJson(const SceneObject& object, int depth = 64);

}  // namespace dm
