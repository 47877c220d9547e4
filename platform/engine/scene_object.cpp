/*
 * Implements the scene tree, and the delivery of events to the components on each object. Parents,
 * children and roots are linked by handles that the engine resolves, while each object owns its
 * components. Changes to the active flag or the parent compare the state of the whole chain before
 * and after, and tell the engine only when it flipped. Events go through one helper that copes
 * with handlers changing the component list.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>
#include <type_traits>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {

// Resolves against the engine in use, so without one even a handle to a live object gives nullptr.
SceneObject* ObjectHandle::Get() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->Resolve(*this) : nullptr;
}

Component* ResolveComponent(ObjectHandle handle, std::uint64_t id) {
  SceneObject* object = handle.Get();
  if (!object || id == 0) return nullptr;
  return object->FindComponentById(id);
}

SceneObject::SceneObject(Engine& engine, ObjectHandle handle, std::string name)
    : engine_(engine), handle_(handle), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->Parent())
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent both values are false, so the flag changes but the engine hears
  // nothing. An object awaiting destruction also just keeps the new flag.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  const bool nowActive = ActiveInHierarchy();
  if (destroyPending_) return;
  if (wasActive && !nowActive) engine_.OnHierarchyDeactivated(*this);
  if (!wasActive && nowActive) engine_.OnHierarchyActivated(*this);
}

SceneObject* SceneObject::Parent() const { return engine_.Resolve(parent_); }

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == Parent()) return;
  // The walk starts at the new parent itself, so parenting an object to itself is caught too.
  // Where assert is compiled out, the log and return still keep a cycle out of the tree, which
  // would make every walk to the root endless.
  for (SceneObject* p = parent; p; p = p->Parent()) {
    if (p == this) {
      assert(!"SetParent: the new parent is this object or one of its children; pick an object outside this subtree");
      Log::Error("engine", "cannot parent \"" + Path() + "\" under its own subtree");
      return;
    }
  }
  // The world pose and the active state depend on the chain of parents, so they are read before
  // the old link is cut.
  const glm::vec3 worldPosition = transform_.Position();
  const glm::quat worldRotation = transform_.Rotation();
  const glm::vec3 worldScale = transform_.LossyScale();
  const bool wasActive = ActiveInHierarchy();

  if (SceneObject* old = Parent()) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle_), siblings.end());
  } else {
    auto& roots = engine_.roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), handle_), roots.end());
  }
  NotePoseChanged();
  if (parent) {
    parent_ = parent->handle_;
    parent->children_.push_back(handle_);
  } else {
    parent_ = {};
    engine_.roots_.push_back(handle_);
  }
  if (keepWorld) {
    // These run after parent_ is set, so the saved world pose is expressed against the new parent.
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local scale 0.5. The floor keeps a parent axis
    // scaled to zero from dividing by zero.
    transform_.SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  if (destroyPending_) return;
  const bool nowActive = ActiveInHierarchy();
  if (wasActive && !nowActive) engine_.OnHierarchyDeactivated(*this);
  if (!wasActive && nowActive) engine_.OnHierarchyActivated(*this);
}

void SceneObject::NotePoseChanged() {
  // An object already noted returns before its children, so repeated moves in a row list it once
  // and do not walk the subtree again.
  if (poseNoted_ || !engine_.tracksPoseChanges_) return;
  poseNoted_ = true;
  engine_.poseChanges_.push_back(handle_);
  // An inactive part is passed by with all below it: nothing of it is in the physics world,
  // and what comes back on activation takes its pose then (a truck carries hundreds of
  // hidden cargo and lamp pieces).
  for (ObjectHandle child : children_)
    if (SceneObject* c = engine_.Resolve(child); c && c->activeSelf_) c->NotePoseChanged();
}

SceneObject* SceneObject::GetChild(std::size_t index) const {
  return index < children_.size() ? engine_.Resolve(children_[index]) : nullptr;
}

// Takes one name per step: "a/b" finds child a, then b among the children of a. The first child
// with a matching name is taken and later namesakes are not tried, even if the rest of the path
// fails. A slash at the end is ignored.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (ObjectHandle h : current->children_) {
      SceneObject* child = engine_.Resolve(h);
      if (child && child->name_ == name) {
        next = child;
        break;
      }
    }
    current = next;
  }
  // The search is still at this object only when the path was empty, which counts as not found.
  return const_cast<SceneObject*>(current == this ? nullptr : current);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match can
// win over a shallower one further along.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (SceneObject* child : Children()) {
    if (child->Name() == name) return child;
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// Returns a copy, so callers may reparent children while looping over it. Handles that no longer
// resolve are left out, so positions can differ from GetChild's.
std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (ObjectHandle h : children_)
    if (SceneObject* child = engine_.Resolve(h)) out.push_back(child);
  return out;
}

std::size_t SceneObject::SiblingIndex() const {
  const auto& list = Parent() ? Parent()->children_ : engine_.roots_;
  return std::size_t(std::find(list.begin(), list.end(), handle_) - list.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  auto& list = Parent() ? Parent()->children_ : engine_.roots_;
  list.erase(std::remove(list.begin(), list.end(), handle_), list.end());
  // The index counts places after the object was taken out: in A, B, C, moving A to 1 gives B, A,
  // C. Anything past the end is clamped to last, which SetAsLastSibling relies on.
  list.insert(list.begin() + std::ptrdiff_t(std::min(index, list.size())), handle_);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(~std::size_t{0}); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

std::string SceneObject::Path() const {
  const SceneObject* parent = Parent();
  return parent ? parent->Path() + "/" + name_ : name_;
}

Component* SceneObject::FindComponentById(std::uint64_t id) const {
  for (const auto& c : components_)
    if (c->Id() == id) return c.get();
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  // The new component may listen to stays, so the remembered answer of MayHearTriggerStay is
  // dropped.
  deafToStays_ = false;
  components_.push_back(std::move(component));
  engine_.RegisterComponent(c);
  // Activation comes last, once the component knows its object, is in the list and is registered
  // with the engine.
  if (!destroyPending_ && ActiveInHierarchy()) engine_.ActivateComponent(c);
}

// Switches the component off at once but leaves it in components_, queuing only its handle for
// removal. The pointer therefore stays valid when this returns, and a loop over the list is not
// disturbed.
void SceneObject::RemoveComponent(Component* component) {
  if (!component || &component->Object() != this) return;
  engine_.DeactivateComponent(*component);
  engine_.StopAllSequences(*component);
  engine_.componentRemovals_.push_back(component->HandleAs<Component>());
}

// Calls f on each component whose noHooks_ shares no bit with skipIf; a mask of 0 skips none.
// Components added by a handler are not in the snapshot and miss this event.
template <class F>
void SceneObject::ForEachLive(std::uint8_t skipIf, F&& f) {
  // A snapshot, as a handler may add or remove components; it stays on the stack for the
  // usual handful, since stays and contacts come every step for every touching pair.
  // Left unset until filled: clearing all of it for the one or two handles a delivery
  // usually takes cost more than the delivery.
  constexpr std::size_t Inline = 32;
  // The empty constructor leaves Items unconstructed; the assertion below is what allows them to
  // go without destructor calls.
  union Snapshot {
    ComponentHandle<Component> Items[Inline];
    Snapshot() {}
  } inlineSnapshot;
  static_assert(std::is_trivially_destructible_v<ComponentHandle<Component>>);
  std::vector<ComponentHandle<Component>> heapSnapshot;
  std::size_t count = 0;
  for (const auto& c : components_) {
    if (c->noHooks_ & skipIf) continue;
    if (count < Inline) {
      new (&inlineSnapshot.Items[count]) ComponentHandle<Component>(c->HandleAs<Component>());
    } else {
      // The 33rd handle moves the first 32 to the heap, so the vector then holds the full list in
      // order and one pointer serves both cases.
      if (count == Inline) heapSnapshot.assign(inlineSnapshot.Items, inlineSnapshot.Items + Inline);
      heapSnapshot.push_back(c->HandleAs<Component>());
    }
    ++count;
  }
  const ComponentHandle<Component>* handles = count <= Inline ? inlineSnapshot.Items : heapSnapshot.data();
  for (std::size_t i = 0; i < count; ++i) {
    // Resolved again just before each call, since an earlier handler may have destroyed or
    // disabled this component, or the whole object.
    Component* c = handles[i].Get();
    if (c && c->IsCreated() && c->IsActiveAndEnabled()) f(*c);
  }
}

void SceneObject::SendTriggerEnter(const TriggerEvent& e) { ForEachLive(0, [&](Component& c) { c.OnTriggerEnter(e); }); }
void SceneObject::SendTriggerStay(const TriggerEvent& e) {
  ForEachLive(Component::NoTriggerStayHook, [&](Component& c) { c.OnTriggerStay(e); });
}
void SceneObject::SendTriggerExit(const TriggerEvent& e) { ForEachLive(0, [&](Component& c) { c.OnTriggerExit(e); }); }
void SceneObject::SendContact(const ContactEvent& e) {
  ForEachLive(Component::NoContactHook, [&](Component& c) { c.OnContact(e); });
}
void SceneObject::SendTriggerEnter2D(const Trigger2DEvent& e) {
  ForEachLive(0, [&](Component& c) { c.OnTriggerEnter2D(e); });
}

// Only a negative answer is remembered. Removing components cannot make it wrong, and Attach
// clears it.
bool SceneObject::MayHearTriggerStay() const {
  if (deafToStays_) return false;
  for (const auto& c : components_)
    if (!(c->noHooks_ & Component::NoTriggerStayHook)) return true;
  deafToStays_ = true;
  return false;
}

}  // namespace dm
