#pragma once
// Lists of interface parts named in a scene file by path. A path starting "./" or "../" is
// taken from the object holding the list; any other from the scene's root. Each named object
// gives its own component and those of everything under it, so a list can name a whole control.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace dm {

inline SceneObject* FindScenePath(SceneObject& from, const std::string& path) {
  if (path == ".") return &from;
  if (path.rfind("./", 0) == 0) return from.FindChild(path.substr(2));
  if (path.rfind("../", 0) == 0) return from.Parent() ? FindScenePath(*from.Parent(), "./" + path.substr(3)) : nullptr;
  return from.GetEngine().Find(path);
}

template <class T>
std::vector<ComponentHandle<T>> ResolveSubtrees(SceneObject& from, const std::vector<std::string>& paths) {
  std::vector<ComponentHandle<T>> out;
  for (const std::string& path : paths)
    if (SceneObject* object = FindScenePath(from, path))
      for (T* component : object->GetComponentsInChildren<T>(true)) out.push_back(component->template HandleAs<T>());
  return out;
}

}  // namespace dm
