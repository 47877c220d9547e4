#pragma once
// The game's services (game data, sound effects, ads, share links) live once per run and ride
// through every scene load. Each scene may still carry its own copy of the object; the first
// to be created wins and the later copies leave at once.
#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace dm {

// Called first thing in OnCreate. When another live component already holds `slot`, destroys
// `self`'s object and returns false: the caller must then touch nothing of itself. Otherwise
// records `self` in `slot`, keeps its object across scene loads and returns true. A slot that
// already names `self` (filled in before the creation step ran) counts as self's.
template <class T>
bool ClaimPersistentInstance(ComponentHandle<T>& slot, T& self) {
  if (T* existing = slot.Get(); existing && existing != &self) {
    self.GetEngine().DestroyImmediate(&self.Object());
    return false;
  }
  slot = self.template HandleAs<T>();
  self.GetEngine().MarkSurvivesSceneLoad(&self.Object());
  return true;
}

}  // namespace dm
