#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children, a transform and
// its components. Objects are created and destroyed through the Engine.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

namespace dm {

class Engine;

class SceneObject {
 public:
  SceneObject(Engine& engine, ObjectHandle handle, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Engine& GetEngine() const { return engine_; }
  ObjectHandle Handle() const { return handle_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    NotePoseChanged();
  }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Queued for destruction at the end of the frame; it no longer takes part in updates.
  bool IsDestroyPending() const { return destroyPending_; }
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const;
  // Re-parents (nullptr: to the scene root). keepWorld keeps the world position and rotation.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  // While the engine tracks pose changes (Engine::TrackPoseChanges), a move, a new parent or a
  // new layer lists this object and its whole subtree once, until the tracker clears the list.
  // Invariant: a listed object's descendants are all listed.
  void NotePoseChanged();
  bool PoseChangeNoted() const { return poseNoted_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* GetChild(std::size_t index) const;  // nullptr when out of range
  // A direct child by name, or a path of names separated by '/'.
  SceneObject* FindChild(std::string_view path) const;
  // The first object of that name anywhere below, depth first in child order.
  SceneObject* FindDescendant(std::string_view name) const;
  std::vector<SceneObject*> Children() const;
  // Place among its siblings (draw order for interface objects).
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // "Root/Child/Grandchild"
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // Removes and destroys one component at the end of the frame.
  void RemoveComponent(Component* component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // One of this object's components by its run-unique id; nullptr when it has none of that id.
  Component* FindComponentById(std::uint64_t id) const;

  // Delivered to every active, enabled component of this object.
  void SendTriggerEnter(const TriggerEvent& e);
  void SendTriggerStay(const TriggerEvent& e);
  void SendTriggerExit(const TriggerEvent& e);
  void SendContact(const ContactEvent& e);
  void SendTriggerEnter2D(const Trigger2DEvent& e);
  // False once every component here is known to ignore trigger stays (they come every step for
  // every overlap, and a world of props resting in zones makes hundreds nobody hears).
  bool MayHearTriggerStay() const;

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  // Components flagged with any bit of `skipIf` (hooks they were found not to have) are passed by.
  template <class F>
  void ForEachLive(std::uint8_t skipIf, F&& f);

  Engine& engine_;
  ObjectHandle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  // Known that no component here hears trigger stays (a removal keeps it so; an addition not).
  mutable bool deafToStays_ = false;
  bool survivesSceneLoad_ = false;
  bool poseNoted_ = false;
  ObjectHandle parent_;
  std::vector<ObjectHandle> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (SceneObject* child = GetChild(i))
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (SceneObject* child = GetChild(i))
      for (T* found : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->Parent())
    if (T* found = o->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
ComponentHandle<T> Component::HandleAs() const {
  return ComponentHandle<T>{object_->Handle(), id_};
}

}  // namespace dm
