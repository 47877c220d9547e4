#pragma once
// The game's services (game data, sound effects, ads, share links) live once per run and ride
// through every scene load. Each scene may still carry its own copy of the object; the first
// to be created wins and the later copies leave at once. Which one is the instance is kept in
// its engine's service store, so every engine has its own.
//
//   GameController* GameController::Instance() {
//     return EnsurePersistentInstance<GameController>(Engine::Current(), "GameController");
//   }
//   void GameController::OnCreate() {
//     if (!ClaimPersistentInstance(*this)) return;  // a duplicate: its object is gone
//     ...
//   }
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace dm {

// The store's record of T's instance.
template <class T>
struct PersistentSlot {
  ComponentHandle<T> Instance;
};

// The live instance of T in that engine, or nullptr; never creates one.
template <class T>
T* FindPersistentInstance(const Engine& engine) {
  const auto* slot = engine.Services().Find<PersistentSlot<T>>();
  return slot ? engine.Resolve(slot->Instance) : nullptr;
}

// The live instance of T in the engine in use, or nullptr (also when no engine is in use).
template <class T>
T* FindPersistentInstanceInUse() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? FindPersistentInstance<T>(*engine) : nullptr;
}

// The live instance of T in that engine; when there is none, a new object of that name with a
// T on it. Inside a scene build T's creation step waits for the build's end, so the instance
// is recorded at once: a second call meanwhile finds this one rather than making another.
template <class T>
T* EnsurePersistentInstance(Engine& engine, std::string objectName) {
  if (T* live = FindPersistentInstance<T>(engine)) return live;
  SceneObject* object = engine.CreateObject(std::move(objectName));
  const bool deferred = engine.IsBuilding();
  T* made = object->AddComponent<T>();
  // Outside a build the creation step has run inside AddComponent and claimed the slot.
  if (deferred) engine.Services().FindOrEmplace<PersistentSlot<T>>().Instance = made->template HandleAs<T>();
  return FindPersistentInstance<T>(engine);
}

// Called first thing in OnCreate. When another live T already holds the engine's slot, destroys
// `self`'s object and returns false: the caller must then touch nothing of itself. Otherwise
// records `self`, keeps its object across scene loads and returns true. A slot that already
// names `self` (filled in before the creation step ran) counts as self's.
template <class T>
bool ClaimPersistentInstance(T& self) {
  Engine& engine = self.GetEngine();
  PersistentSlot<T>& slot = engine.Services().template FindOrEmplace<PersistentSlot<T>>();
  if (T* existing = engine.Resolve(slot.Instance); existing && existing != &self) {
    engine.DestroyImmediate(&self.Object());
    return false;
  }
  slot.Instance = self.template HandleAs<T>();
  engine.MarkSurvivesSceneLoad(&self.Object());
  return true;
}

}  // namespace dm
