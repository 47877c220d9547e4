#include "tutorial/tutorial_system.h"

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {

void TutorialSystem::BringOnFront(const std::string& path) {
  SceneObject* object = path.empty() ? nullptr : GetEngine().Find(path);
  if (!path.empty() && !object) Log::Warning("tutorial", "BringOnFront: no object \"" + path + "\" in this scene");
  BringObjectOnFront(object ? object->Handle() : ObjectHandle{});
}

void TutorialSystem::BringObjectOnFront(ObjectHandle handle) {
  if (SceneObject* last = bringOnFront.Get(); last && handle != bringOnFront)
    if (Canvas* layer = last->GetComponent<Canvas>()) layer->OverrideSorting = false;
  bringOnFront = handle;
  SceneObject* object = handle.Get();
  if (!object) return;
  Canvas* layer = object->GetComponent<Canvas>();
  if (!layer) layer = object->AddComponent<Canvas>();
  layer->OverrideSorting = true;
  layer->SortOrder = FrontSortingOrder;
}

}  // namespace dm
