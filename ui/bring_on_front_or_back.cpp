#include "ui/bring_on_front_or_back.h"

#include "platform/engine/scene_object.h"

namespace dm {

// Re-parenting keeps each element's local position, rotation and scale (and so its anchored
// layout), not its place in the world.

void BringOnFrontOrBack::OnEnable() {
  SceneObject* holder = TempInstructionsHolder.Get();
  if (!holder) return;
  for (ObjectHandle handle : Elements) {
    SceneObject* element = handle.Get();
    if (!element) continue;
    SceneObject* parent = element->Parent();
    OldParent = parent ? parent->Handle() : ObjectHandle{};
    element->SetParent(holder, false);
  }
}

void BringOnFrontOrBack::OnDisable() {
  // No parent known (never brought forward, or the parent is gone): leaving the elements where
  // they are keeps them inside their canvas.
  SceneObject* parent = OldParent.Get();
  if (!parent) return;
  for (ObjectHandle handle : Elements)
    if (SceneObject* element = handle.Get()) element->SetParent(parent, false);
}

}  // namespace dm
