#pragma once
// Handles name objects and components that can die. A handle holds a slot index and the
// slot's generation; a destroyed object bumps the generation, so stale handles resolve to
// null instead of dangling. Index 0 is never used: a zero handle is null.
#include <cstdint>

namespace dm {

class SceneObject;
class Component;

struct ObjectHandle {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;

  bool IsNull() const { return Index == 0; }
  // The live object, or nullptr when it has been destroyed (or the handle is null).
  SceneObject* Get() const;
  bool operator==(const ObjectHandle&) const = default;
};

// A component is named by its object and a run-unique id.
template <class T>
struct ComponentHandle {
  ObjectHandle Object;
  std::uint64_t Id = 0;

  bool IsNull() const { return Id == 0; }
  T* Get() const;
  bool operator==(const ComponentHandle&) const = default;
};

// The live component with this id on that object, or nullptr.
Component* ResolveComponent(ObjectHandle object, std::uint64_t id);

// Defined here, not beside SceneObject, so every file that names a handle can resolve it
// (an optimised build inlines it away and leaves no copy for others to link against).
template <class T>
T* ComponentHandle<T>::Get() const {
  if (Id == 0) return nullptr;
  return dynamic_cast<T*>(ResolveComponent(Object, Id));
}

}  // namespace dm
