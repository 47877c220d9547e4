/*
 * Resolves paths or a handle to objects, gives each an overriding canvas and keeps their handles
 * in lifted_ so that PutBack can undo it. PutBack clears only the override flag; the canvas stays
 * for the next Lift to reuse.
 */
#include "tutorial/tutorial_system.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {

void TutorialSystem::BringOnFront(const std::string& paths) {
  std::vector<ObjectHandle> found;
  for (std::size_t start = 0; start < paths.size();) {
    // Without a further ';', find returns npos and min cuts it to size(). "A;;B" gives "A", "" and
    // "B", and the empty piece is skipped.
    const std::size_t end = std::min(paths.find(';', start), paths.size());
    const std::string path = paths.substr(start, end - start);
    start = end + 1;
    if (path.empty()) continue;
    if (SceneObject* object = GetEngine().Find(path)) found.push_back(object->Handle());
    else Log::Warning("tutorial", "BringOnFront: no object \"" + path + "\" in this scene");
  }
  // Must precede the Lift calls: a control in both the old and new sets would otherwise lose its
  // override again.
  PutBack();
  bringOnFront = found.empty() ? ObjectHandle{} : found.front();
  for (ObjectHandle handle : found) Lift(handle);
}

void TutorialSystem::BringObjectOnFront(ObjectHandle handle) {
  const bool same = lifted_.size() == 1 && lifted_.front() == handle;
  if (!same) PutBack();
  bringOnFront = handle;
  Lift(handle);
}

void TutorialSystem::PutBack() {
  for (ObjectHandle last : lifted_)
    if (SceneObject* object = last.Get())
      if (Canvas* layer = object->GetComponent<Canvas>()) layer->OverrideSorting = false;
  lifted_.clear();
}

void TutorialSystem::Lift(ObjectHandle handle) {
  SceneObject* object = handle.Get();
  if (!object) return;
  Canvas* layer = object->GetComponent<Canvas>();
  if (!layer) layer = object->AddComponent<Canvas>();
  layer->OverrideSorting = true;
  layer->SortOrder = FrontSortingOrder;
  // A path listed twice is recorded once.
  if (std::find(lifted_.begin(), lifted_.end(), handle) == lifted_.end()) lifted_.push_back(handle);
}

}  // namespace dm
