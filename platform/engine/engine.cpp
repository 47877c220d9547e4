/*
 * Owns the scene objects and advances the world one frame at a time, giving components, systems,
 * sequences and delayed calls their turn. Objects sit in slots stamped with a generation and are
 * named by handles; since hooks may destroy almost anything, code here keeps handles across a hook
 * and resolves them again. Destroys, component removals and scene loads asked for during a frame
 * are queued for its end. Other threads hand in work through a locked queue that is emptied when a
 * frame starts.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/thread_time.h"

namespace dm {
namespace {
// The engine in use on this thread (see engine.h); it holds no state of its own.
thread_local Engine* gCurrent = nullptr;
// Ids and generations are unique in the process, so a handle kept from one engine can never
// name an object or component of another (tests run many engines in a row, hosts one a thread).
std::atomic<std::uint64_t> gNextComponentId{1};
// Being 32 bits wide, this can wrap around; whoever draws a 0 draws again.
std::atomic<std::uint32_t> gNextGeneration{1};
}  // namespace

// LogicThread is filled in when the engine is constructed, so the constructing thread is the logic
// thread, whichever thread later holds a UseScope.
struct Engine::Posted {
  std::mutex Mutex;
  std::vector<std::function<void()>> Work;
  std::thread::id LogicThread = std::this_thread::get_id();
};

template <class F>
void Engine::ForEachSystem(F&& f) {
  // Holding the snapshot keeps it alive even when a hook changes the list.
  const std::shared_ptr<const std::vector<EngineSystem*>> systems = systemsSnapshot_;
  // The snapshot holds plain pointers. A system removed by an earlier hook is still called later
  // in the same walk, so it has to outlive that walk.
  for (EngineSystem* s : *systems) f(*s);
}

Engine::Engine(Clock& clock) : clock_(clock), previous_(gCurrent), posted_(std::make_unique<Posted>()) {
  slots_.emplace_back();  // index 0 stays empty: a zero handle is null
  // Starts from the clock's present reading, so time that passed before the engine existed does
  // not land in the first frame's delta.
  lastClock_ = clock_.Now();
  time_.RealTime = 0.0;
  gCurrent = this;
  PublishSequenceClock();
}

Engine::~Engine() {
  // Objects go first, while systems and services still stand for their OnDisable and OnDestroy
  // hooks to use.
  Shutdown();
  // Adopted systems go last in, first out, while the engine they unregister from still stands.
  while (!adoptedSystems_.empty()) adoptedSystems_.pop_back();
  {
    UseScope use(*this);
    services_.Clear();
  }
  // Engines need not go in the reverse order of their making: one made later that would fall
  // back to this one falls back to this one's predecessor instead.
  if (gCurrent == this) gCurrent = previous_;
  for (Engine* e = gCurrent; e; e = e->previous_)
    if (e->previous_ == this) {
      e->previous_ = previous_;
      break;
    }
}

// Puts back whatever engine was current before, so nested scopes must end in the reverse order of
// their making.
Engine::UseScope::UseScope(Engine& engine) : saved_(gCurrent) { gCurrent = &engine; }
Engine::UseScope::~UseScope() { gCurrent = saved_; }

Engine& Engine::Current() {
  assert(gCurrent && "no engine in use on this thread: create an Engine (or hold an Engine::UseScope) first");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::Shutdown() {
  UseScope use(*this);
  // Works on a copy because DestroyNow takes each root out of roots_.
  std::vector<ObjectHandle> roots = roots_;
  for (ObjectHandle h : roots)
    if (SceneObject* object = Resolve(h)) DestroyNow(*object);
  destroyQueue_.clear();
  // Dropping a list entry does not free its coroutine frames, so chains still left are destroyed
  // before the list is cleared.
  for (auto& running : sequences_)
    if (running->Root) DestroyChain(std::exchange(running->Root, {}));
  sequences_.clear();
  delayedCalls_.clear();
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  // A reused slot already carries the new generation DestroyNow gave it; only a slot added at the
  // end draws one here.
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = std::uint32_t(slots_.size());
    slots_.emplace_back();
    slots_.back().Generation = gNextGeneration.fetch_add(1);
    if (slots_.back().Generation == 0) slots_.back().Generation = gNextGeneration.fetch_add(1);
  }
  // Taken only after slots_ has grown, since growing may move the slots and leave an earlier
  // reference dangling.
  Slot& slot = slots_[index];
  const ObjectHandle handle{index, slot.Generation};
  slot.Object = std::make_unique<SceneObject>(*this, handle, std::move(name));
  SceneObject* object = slot.Object.get();
  roots_.push_back(handle);
  if (parent) object->SetParent(parent, false);
  return object;
}

SceneObject* Engine::Resolve(ObjectHandle handle) const {
  if (handle.Index == 0 || handle.Index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.Index];
  // Once the object in slot 5 with generation 12 is freed, the slot gets another generation, so
  // the old handle {5, 12} gives null even when a new object sits there.
  return slot.Generation == handle.Generation ? slot.Object.get() : nullptr;
}

std::size_t Engine::LiveObjectCount() const {
  return std::size_t(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.Object != nullptr; }));
}

// Lists parents before their children. DestroyNow counts on this order when it walks the list
// backwards to free the leaves first.
void Engine::CollectSubtree(SceneObject& object, std::vector<ObjectHandle>& out) const {
  out.push_back(object.handle_);
  for (ObjectHandle h : object.children_)
    if (SceneObject* child = Resolve(h)) CollectSubtree(*child, out);
}

void Engine::Destroy(SceneObject* object) {
  if (!object || object->destroyPending_) return;
  std::vector<ObjectHandle> subtree;
  CollectSubtree(*object, subtree);
  // The whole subtree is marked but only its top is queued. A later Destroy on a marked child
  // returns early, as the child goes with its parent.
  for (ObjectHandle h : subtree) Resolve(h)->destroyPending_ = true;
  destroyQueue_.push_back(object->handle_);
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (object) DestroyNow(*object);
}

// Runs in three stages: disable and destroy hooks while the objects still resolve, then the
// detaching from the parent or root list, then the freeing of slots. Each stage resolves its
// handles again, because a hook may already have destroyed part of the subtree.
void Engine::DestroyNow(SceneObject& object) {
  const ObjectHandle handle = object.handle_;
  // Disable first while the hierarchy is intact, so OnDisable sees its parent and children.
  if (object.ActiveInHierarchy() && !object.destroyPending_) OnHierarchyDeactivated(object);
  if (!Resolve(handle)) return;
  std::vector<ObjectHandle> subtree;
  CollectSubtree(object, subtree);
  for (ObjectHandle h : subtree) {
    SceneObject* o = Resolve(h);
    if (!o) continue;
    o->destroyPending_ = true;
    // Handles are gathered first, since a hook may change the object's own component list during
    // the walk.
    std::vector<ComponentHandle<Component>> components;
    for (const auto& c : o->components_) components.push_back(c->HandleAs<Component>());
    for (const auto& ch : components) {
      Component* c = ch.Get();
      if (!c) continue;
      // Catches components the hierarchy-wide disable did not reach. The flag is cleared before
      // the call, so OnDisable is not delivered twice.
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
      StopAllSequences(*c);
      for (DelayedCall& call : delayedCalls_)
        if (call.OwnerId == c->id_) call.Cancelled = true;
      // OnDestroy goes only to components whose OnCreate has run.
      if (c->created_ && Resolve(h)) c->OnDestroy();
    }
  }
  // Detach the subtree's root from its parent, then free slots from the leaves up.
  if (SceneObject* live = Resolve(handle)) {
    if (SceneObject* parent = live->Parent()) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    } else {
      roots_.erase(std::remove(roots_.begin(), roots_.end(), handle), roots_.end());
    }
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = Resolve(*it);
    if (!o) continue;
    for (const auto& c : o->components_) Unregister(*c);
    Slot& slot = slots_[it->Index];
    // The object leaves its slot and the generation changes before its destructor runs, so its own
    // handle no longer resolves during destruction.
    std::unique_ptr<SceneObject> dying = std::move(slot.Object);
    slot.Generation = gNextGeneration.fetch_add(1);
    if (slot.Generation == 0) slot.Generation = gNextGeneration.fetch_add(1);
    freeSlots_.push_back(it->Index);
    dying.reset();
  }
}

void Engine::FlushDestroys() {
  // Destroys queued by the hooks run here go into the emptied queue and are handled by another
  // round, within the same flush.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectHandle> queue;
    queue.swap(destroyQueue_);
    for (ObjectHandle h : queue) {
      SceneObject* object = Resolve(h);
      if (!object) continue;
      // Pending objects already left the update; deliver their disable now.
      if (object->activeSelf_) {
        // DestroyNow skips its hierarchy-wide disable while the top object is marked as pending.
        // Lifting the marks lets an active subtree receive its OnDisable calls before the first
        // OnDestroy.
        std::vector<ObjectHandle> subtree;
        CollectSubtree(*object, subtree);
        for (ObjectHandle sh : subtree)
          if (SceneObject* o = Resolve(sh)) o->destroyPending_ = false;
      }
      DestroyNow(*object);
    }
  }
}

void Engine::FlushComponentRemovals() {
  std::vector<ComponentHandle<Component>> removals;
  // A removal requested from inside OnDestroy lands in the emptied list and waits for the next
  // flush.
  removals.swap(componentRemovals_);
  for (const auto& h : removals) {
    SceneObject* object = h.Object.Get();
    Component* c = h.Get();
    if (!object || !c) continue;
    if (c->created_) c->OnDestroy();
    // Has to come before the erase, which frees the component while the engine's list would still
    // point at it.
    Unregister(*c);
    auto& list = object->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
}

void Engine::MarkSurvivesSceneLoad(SceneObject* object) {
  if (!object) return;
  // A scene load looks for survivors among the roots only and destroys the others with their whole
  // subtrees, so a survivor cannot stay under a parent.
  if (object->Parent()) object->SetParent(nullptr, true);
  object->survivesSceneLoad_ = true;
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> out;
  for (ObjectHandle h : roots_)
    if (SceneObject* o = Resolve(h); o && !o->destroyPending_) out.push_back(o);
  return out;
}

SceneObject* Engine::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (ObjectHandle h : roots_) {
    SceneObject* root = Resolve(h);
    if (!root || root->destroyPending_ || root->name_ != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name. For "Car/Wheel", a first "Car" without a "Wheel" does not end the
    // search; the next "Car" is tried.
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
SceneObject* FindTagIn(SceneObject* object, std::string_view tag) {
  // An inactive object hides its whole subtree from tag searches, whereas Engine::Find does not
  // ask whether a root is active.
  if (!object->ActiveInHierarchy() || object->IsDestroyPending()) return nullptr;
  if (object->Tag() == tag) return object;
  for (SceneObject* child : object->Children())
    if (SceneObject* found = FindTagIn(child, tag)) return found;
  return nullptr;
}
void CollectTagIn(SceneObject* object, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!object->ActiveInHierarchy() || object->IsDestroyPending()) return;
  if (object->Tag() == tag) out.push_back(object);
  for (SceneObject* child : object->Children()) CollectTagIn(child, tag, out);
}
}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (ObjectHandle h : roots_)
    if (SceneObject* root = Resolve(h))
      if (SceneObject* found = FindTagIn(root, tag)) return found;
  return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (ObjectHandle h : roots_)
    if (SceneObject* root = Resolve(h)) CollectTagIn(root, tag, out);
  return out;
}

// ---------------------------------------------------------------- lifecycle

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  assert(buildDepth_ > 0);
  // Inner builds create nothing; the hooks wait until the outermost build closes and its objects
  // are all in place. With the depth at 0, ActivateComponent below runs hooks instead of queueing
  // again.
  if (--buildDepth_ > 0) return;
  // Creation runs in the order components were added, as a loaded scene would run it.
  for (std::size_t i = 0; i < pendingCreation_.size(); ++i) {
    // Read by index each round: a hook may run a build of its own, whose end works through this
    // same list and clears it.
    Component* c = pendingCreation_[i].Get();
    if (!c) continue;
    c->creationQueued_ = false;
    if (!c->object_->destroyPending_ && c->object_->ActiveInHierarchy()) ActivateComponent(*c);
  }
  pendingCreation_.clear();
}

void Engine::RegisterComponent(Component& component) {
  component.id_ = gNextComponentId.fetch_add(1);
  component.registryIndex_ = components_.size();
  components_.push_back(&component);
  // A new component is a candidate for each hook until a call shows that the base version answers.
  // If the lists are stale, the coming rebuild picks it up instead.
  if (!hookCandidatesStale_)
    for (auto& list : hookCandidates_) list.push_back(std::uint32_t(component.registryIndex_));
}

void Engine::RebuildHookCandidates() {
  hookCandidatesStale_ = false;
  for (std::size_t hook = 0; hook < hookCandidates_.size(); ++hook) {
    auto& list = hookCandidates_[hook];
    list.clear();
    // The list number is the bit's position: lists 0, 1 and 2 go with the flags 1, 2 and 4, as
    // ForEachComponent asserts.
    const std::uint8_t bit = std::uint8_t(1u << hook);
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (const Component* c = components_[i]; c && !(c->noHooks_ & bit)) list.push_back(std::uint32_t(i));
  }
}

void Engine::Unregister(Component& component) {
  // Nulled in place, so a walk under way keeps its indices; CompactComponents closes the gaps.
  const std::size_t index = component.registryIndex_;
  if (index < components_.size() && components_[index] == &component) components_[index] = nullptr;
  componentsDirty_ = true;
}

void Engine::ActivateComponent(Component& c) {
  if (buildDepth_ > 0) {
    // The flag keeps a component that is activated several times during one build from being
    // queued more than once.
    if (!c.creationQueued_) {
      c.creationQueued_ = true;
      pendingCreation_.push_back(c.HandleAs<Component>());
    }
    return;
  }
  const ComponentHandle<Component> handle = c.HandleAs<Component>();
  if (!c.created_) {
    // Set before the call, so an activation triggered from inside OnCreate does not run OnCreate
    // again.
    c.created_ = true;
    c.OnCreate();
    // A duplicate service destroys its own object inside OnCreate.
    if (!handle.Get()) return;
  }
  // Checked afresh because OnCreate may have disabled the component or its object. A disabled
  // component on an active object still gets OnCreate; only OnEnable is held back.
  if (c.enabled_ && !c.enabledNotified_ && !c.object_->destroyPending_ && c.object_->ActiveInHierarchy()) {
    c.enabledNotified_ = true;
    c.OnEnable();
    // Switching a component off and on before its first frame queues it twice; RunFirstFrames
    // skips the second entry because started_ is set by then.
    if (handle.Get() && !c.started_) pendingFirstFrame_.push_back(handle);
  }
}

void Engine::DeactivateComponent(Component& c) {
  // Only a component that was told of OnEnable hears OnDisable, which keeps the two strictly
  // paired.
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  c.OnDisable();
}

void Engine::OnHierarchyActivated(SceneObject& object) {
  const ObjectHandle handle = object.handle_;
  std::vector<ComponentHandle<Component>> components;
  for (const auto& c : object.components_) components.push_back(c->HandleAs<Component>());
  for (const auto& h : components)
    if (Component* c = h.Get(); c && object.ActiveInHierarchy()) ActivateComponent(*c);
  // A hook may have destroyed the object or switched it off, so it is looked up again before its
  // children are told.
  SceneObject* live = Resolve(handle);
  if (!live || !live->ActiveInHierarchy()) return;
  const std::vector<ObjectHandle> children = live->children_;
  for (ObjectHandle ch : children)
    if (SceneObject* child = Resolve(ch); child && child->activeSelf_ && child->ActiveInHierarchy())
      OnHierarchyActivated(*child);
}

void Engine::OnHierarchyDeactivated(SceneObject& object) {
  const ObjectHandle handle = object.handle_;
  std::vector<ComponentHandle<Component>> components;
  for (const auto& c : object.components_) components.push_back(c->HandleAs<Component>());
  for (const auto& h : components) {
    Component* c = h.Get();
    if (!c) continue;
    DeactivateComponent(*c);
    // Sequences end here because the object went inactive. Disabling just the component goes
    // through DeactivateComponent alone and leaves its sequences running.
    if ((c = h.Get())) StopAllSequences(*c);
  }
  SceneObject* live = Resolve(handle);
  if (!live) return;
  const std::vector<ObjectHandle> children = live->children_;
  for (ObjectHandle ch : children)
    if (SceneObject* child = Resolve(ch); child && child->activeSelf_) OnHierarchyDeactivated(*child);
}

// ---------------------------------------------------------------- scenes and resources

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  // A name has either a builder or a preparer; a preparer left from an earlier registration would
  // otherwise win in PerformSceneLoad.
  preparers_.erase(name);
  scenes_[std::move(name)] = std::move(builder);
}
void Engine::RegisterScene(std::string name, ScenePreparer prepare) {
  // The empty builder makes HasScene find the name. The name is copied here because the next line
  // moves it.
  scenes_[name] = SceneBuilder{};
  preparers_[std::move(name)] = std::move(prepare);
}
bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("engine", "cannot load scene \"" + std::string(name) +
                             "\": no scene of that name is in the build; the current scene stays");
    return;
  }
  // Nothing is loaded yet: RunFrame does that at its end, and a second request in the same frame
  // replaces this one.
  pendingScene_ = std::string(name);
  sceneLoadPending_ = true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    LoadScene(name);  // logs the error
    return false;
  }
  pendingScene_ = std::string(name);
  return PerformSceneLoad();
}

bool Engine::PrepareScene(std::string_view name) {
  if (scenes_.find(name) == scenes_.end()) return false;
  const auto prepare = preparers_.find(name);
  if (prepare == preparers_.end()) return true;  // built in code: nothing to read
  const ScenePreparer preparer = prepare->second;
  // The builder is dropped. The result tells only whether preparing worked, and a real load
  // prepares the scene again.
  return bool(preparer(*this));
}

bool Engine::PerformSceneLoad() {
  // Cleared first, so a LoadScene made by the new scene's own hooks stays pending and is carried
  // out at the end of a later frame.
  sceneLoadPending_ = false;
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return false;
  SceneBuilder builder = it->second;
  // Preparing comes before anything is torn down, so a scene that cannot be read leaves the
  // current one whole.
  if (auto prepare = preparers_.find(name); prepare != preparers_.end()) {
    ScenePreparer preparer = prepare->second;
    builder = preparer(*this);
    if (!builder) {
      Log::Error("engine", "cannot load scene \"" + name + "\": it has errors (above); the current scene stays");
      return false;
    }
  }
  ForEachSystem([](EngineSystem& s) { s.SceneUnloading(); });
  FlushDestroys();
  const std::vector<ObjectHandle> roots = roots_;
  for (ObjectHandle h : roots)
    if (SceneObject* object = Resolve(h); object && !object->survivesSceneLoad_) DestroyNow(*object);
  FlushComponentRemovals();
  // Set before building, so hooks that run during the build already see the new scene's name.
  activeScene_ = name;
  {
    BuildScope scope(*this);
    builder(*this);
  }
  ForEachSystem([](EngineSystem& s) { s.SceneLoaded(); });
  // Building a scene is nobody's frame time: a slow build must not eat into the first real-time
  // wait of the new scene (an introduction line would be skipped), nor into its frame delta.
  lastClock_ = clock_.Now();
  return true;
}

void Engine::RegisterResource(std::string path, ResourceBuilder builder) {
  resources_[std::move(path)] = std::move(builder);
}
bool Engine::HasResource(std::string_view path) const { return resources_.find(path) != resources_.end(); }

SceneObject* Engine::Instantiate(std::string_view path, SceneObject* parent) {
  auto it = resources_.find(path);
  if (it == resources_.end()) {
    Log::Error("engine", "no resource at \"" + std::string(path) + "\"; nothing instantiated");
    return nullptr;
  }
  SceneObject* root = nullptr;
  {
    BuildScope scope(*this);
    ResourceBuilder builder = it->second;
    root = builder(*this);
    // The parent is attached before the build scope closes, so OnCreate and OnEnable first run
    // with the object in its final place.
    if (root && parent) root->SetParent(parent, false);
  }
  return root;
}

// ---------------------------------------------------------------- time and systems

void Engine::SetTimeScale(double scale) { time_.TimeScale = std::max(0.0, scale); }
// A step of zero would leave the catch-up loop in RunFrame with nothing to subtract and its fmod
// without a usable divisor, so such values are ignored.
void Engine::SetFixedDeltaTime(double seconds) {
  if (seconds > 0) time_.FixedDeltaTime = seconds;
}
void Engine::SetMaximumStepsPerFrame(int steps) { time_.MaximumStepsPerFrame = std::max(1, steps); }

void Engine::TrackPoseChanges(bool on) {
  if (!on) ClearPoseChanges();
  tracksPoseChanges_ = on;
}

void Engine::ClearPoseChanges() {
  for (ObjectHandle handle : poseChanges_)
    if (SceneObject* object = Resolve(handle)) object->poseNoted_ = false;
  poseChanges_.clear();
}

void Engine::AddSystem(EngineSystem* system) {
  if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  const SystemPhase phase = system->Phase();
  // Finds the first system of a later phase. A new system goes in front of it, behind those of its
  // own phase, so equal phases run in the order they were added.
  const auto after = std::find_if(systems_.begin(), systems_.end(), [phase](const EngineSystem* s) { return s->Phase() > phase; });
  systems_.insert(after, system);
  // A new snapshot is made instead of editing the old one, which a walk in ForEachSystem may still
  // be reading.
  systemsSnapshot_ = std::make_shared<const std::vector<EngineSystem*>>(systems_);
}
void Engine::RemoveSystem(EngineSystem* system) {
  const auto end = std::remove(systems_.begin(), systems_.end(), system);
  if (end == systems_.end()) return;
  systems_.erase(end, systems_.end());
  systemsSnapshot_ = std::make_shared<const std::vector<EngineSystem*>>(systems_);
}
EngineSystem& Engine::AdoptSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem& adopted = *system;
  AddSystem(&adopted);
  adoptedSystems_.push_back(std::move(system));
  return adopted;
}

void Engine::PostToLogicThread(std::function<void()> work) {
  std::lock_guard lock(posted_->Mutex);
  posted_->Work.push_back(std::move(work));
}

bool Engine::IsLogicThread() const { return std::this_thread::get_id() == posted_->LogicThread; }

void Engine::RunPosted() {
  // The work is taken out under the lock but run without it, so a job may post another without
  // deadlock; that one runs next frame.
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(posted_->Mutex);
    work.swap(posted_->Work);
  }
  for (auto& w : work) w();
}

// ---------------------------------------------------------------- the frame

template <class F>
void Engine::ForEachComponent(std::uint8_t skipIf, F&& f) {
  // New components join next frame; destroyed ones are nulled in place.
  static_assert(Component::NoFrameHook == 1 && Component::NoAfterFrameHook == 2 && Component::NoPhysicsStepHook == 4);
  // Turns the flag into its list number: 1 to 0, 2 to 1, 4 to 2.
  const std::size_t hook = skipIf == Component::NoFrameHook ? 0 : skipIf == Component::NoAfterFrameHook ? 1 : 2;
  if (hookCandidatesStale_) RebuildHookCandidates();
  // Read by place each time: a hook may register components (the list grows) or find itself
  // empty (the list is rebuilt, but not before this walk ends).
  const std::size_t count = hookCandidates_[hook].size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = hookCandidates_[hook][k];
    Component* c = components_[i];
    // A component enabled during this walk has not had its first frame yet and is passed over,
    // which keeps OnFirstFrame ahead of every other frame hook.
    if (!c || (c->noHooks_ & skipIf) || !c->started_ || !c->enabledNotified_ || c->object_->destroyPending_) continue;
    const std::uint8_t before = c->noHooks_;
    f(*c);
    // The hook may have found itself to be the base's empty one.
    if (const Component* after = components_[i]; after && after->noHooks_ != before) hookCandidatesStale_ = true;
  }
}

void Engine::RunFirstFrames() {
  std::vector<ComponentHandle<Component>> pending;
  // Components enabled by an OnFirstFrame hook go into the emptied list and wait for the next call
  // of this method.
  pending.swap(pendingFirstFrame_);
  for (const auto& h : pending) {
    Component* c = h.Get();
    if (!c || c->started_) continue;
    if (!c->IsActiveAndEnabled()) {
      pendingFirstFrame_.push_back(h);  // first frame waits for the next activation
      continue;
    }
    c->started_ = true;
    c->OnFirstFrame();
  }
}

void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  // The candidate lists hold positions in components_, and those have just shifted.
  hookCandidatesStale_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  componentsDirty_ = false;
}

void Engine::RestoreFrameClock(const FrameClockState& state) {
  time_ = state.Time;
  lastClock_ = state.LastClock;
  fixedAccumulator_ = state.FixedAccumulator;
  PublishSequenceClock();
}

// Time is fixed first, then come physics steps, OnFrame, sequences and delayed calls, the systems'
// frame, OnAfterFrame, rendering and end-of-frame sequences. Objects are freed and scenes changed
// only after all of these, when no component walk is under way.
void Engine::RunFrame() {
  UseScope use(*this);
  RunPosted();

  const double now = clock_.Now();
  const double realDelta = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  time_.RealDeltaTime = realDelta;
  time_.RealTime += realDelta;
  // The cap applies before the scale and to game time only. With a maximum of 0.1 s and a scale of
  // 0.5, a 3 s stall adds 0.05 s to GameTime but the full 3 s to RealTime.
  time_.DeltaTime = std::min(realDelta, time_.MaximumDeltaTime) * time_.TimeScale;
  time_.GameTime += time_.DeltaTime;
  ++time_.FrameCount;
  PublishSequenceClock();

  componentCpuMs_ = 0.0;
  RunFirstFrames();
  // Fixed steps catch up with game time, but never more than the cap: the rest is dropped
  // so that one long stall cannot snowball into ever longer frames.
  fixedAccumulator_ += time_.DeltaTime;
  int steps = 0;
  // A hair of tolerance keeps 0.1 s from counting as 4.999 steps.
  while (fixedAccumulator_ >= time_.FixedDeltaTime - 1e-9) {
    if (steps == time_.MaximumStepsPerFrame) {
      // Drops the whole steps and keeps the fraction: 0.07 s left with steps of 0.02 s becomes
      // 0.01 s.
      fixedAccumulator_ = std::fmod(fixedAccumulator_, time_.FixedDeltaTime);
      break;
    }
    // The tolerance can start a step slightly early, which would leave a tiny negative remainder.
    fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - time_.FixedDeltaTime);
    {
      ThreadTimeSpan own(componentCpuMs_);
      ForEachComponent(Component::NoPhysicsStepHook, [](Component& c) { c.OnPhysicsStep(); });
    }
    ForEachSystem([this](EngineSystem& s) { s.PhysicsStep(time_.FixedDeltaTime); });
    ++steps;
  }

  // Physics steps may have activated components; this second pass gives them their first frame
  // before OnFrame.
  RunFirstFrames();
  {
    ThreadTimeSpan own(componentCpuMs_);
    ForEachComponent(Component::NoFrameHook, [](Component& c) { c.OnFrame(); });
    // Runs after the OnFrame hooks, so a sequence sees the state they left, and a delayed call
    // sees what both have done.
    RunSequences(SequencePhase::Frame);
    RunDelayedCalls();
  }
  ForEachSystem([&](EngineSystem& s) { s.Frame(time_.DeltaTime, realDelta); });
  {
    ThreadTimeSpan own(componentCpuMs_);
    ForEachComponent(Component::NoAfterFrameHook, [](Component& c) { c.OnAfterFrame(); });
  }
  ForEachSystem([](EngineSystem& s) { s.Render(); });
  {
    ThreadTimeSpan own(componentCpuMs_);
    RunSequences(SequencePhase::EndOfFrame);
  }

  // Compaction comes last because removals, destroys and a scene load each leave nulled entries
  // behind.
  FlushComponentRemovals();
  FlushDestroys();
  if (sceneLoadPending_) PerformSceneLoad();
  CompactComponents();
}

// ---------------------------------------------------------------- sequences

void Engine::PublishSequenceClock() {
  sequenceClock_.GameTime = time_.GameTime;
  sequenceClock_.RealTime = time_.RealTime;
  sequenceClock_.Frame = time_.FrameCount;
}

void Engine::StartSequence(Component& owner, std::string name, Sequence sequence) {
  if (!sequence.Valid()) return;
  auto running = std::make_unique<RunningSequence>();
  running->Owner = owner.Object().Handle();
  running->OwnerId = owner.Id();
  running->Name = std::move(name);
  running->Root = sequence.Release();
  // The entry lives on the heap, so this reference stays good when the first step starts more
  // sequences and the list grows.
  RunningSequence& ref = *running;
  sequences_.push_back(std::move(running));
  PublishSequenceClock();
  ResumeChain(ref);
}

void Engine::DestroyChain(Sequence::Handle root) {
  // The chain is collected before anything is destroyed, because the link to a child is stored in
  // its parent's frame. Frames then go innermost first.
  std::vector<Sequence::Handle> chain;
  for (Sequence::Handle h = root; h; h = h.promise().Child) chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

bool Engine::ResumeChain(RunningSequence& running) {
  Sequence::Handle h = running.Root;
  while (h.promise().Child) h = h.promise().Child;
  // While this is set, StopMatching leaves the frames alone and RunSequences does not resume the
  // chain again; destroying a coroutine that is still running would be undefined.
  running.Resuming = true;
  for (;;) {
    h.promise().Wait = {};
    h.promise().Clock = &sequenceClock_;
    h.resume();
    if (running.Stopped) break;
    if (h.promise().Done) {
      // When an inner sequence ends, its parent goes on within the same call: if A waits for B and
      // B for C, the end of C runs B on at once, without losing a frame.
      Sequence::Handle parent = h.promise().Parent;
      if (!parent) break;
      h.destroy();
      parent.promise().Child = {};
      h = parent;
      continue;
    }
    if (Sequence::Handle child = h.promise().Child) {
      // A child sequence just started also takes its first step now, not at the next phase.
      h = child;
      continue;
    }
    running.Resuming = false;
    return true;
  }
  running.Resuming = false;
  running.Stopped = true;
  if (running.Root) DestroyChain(std::exchange(running.Root, {}));
  return false;
}

bool Engine::WaitSatisfied(WaitState& wait, SequencePhase phase) const {
  switch (wait.Kind) {
    case WaitKind::Any:
      // Stops at the first part that has ended, so conditions listed after it are not called this
      // time.
      return std::any_of(wait.Parts.begin(), wait.Parts.end(), [&](WaitState& part) { return WaitSatisfied(part, phase); });
    case WaitKind::All: {
      bool all = true;
      for (WaitState& part : wait.Parts) {
        // An ended part is remembered. A next-frame wait and an end-of-frame wait come true in
        // different phases, so without this the two could never be complete together.
        if (!part.Ended) part.Ended = WaitSatisfied(part, phase);
        all = all && part.Ended;
      }
      return all;
    }
    case WaitKind::None: return phase == SequencePhase::Frame;
    // A nanosecond of slack: 120 frames of 1/60 s sum to 1.9999999999999996, which is 2 s.
    case WaitKind::GameSeconds: return phase == SequencePhase::Frame && time_.GameTime >= wait.Until - 1e-9;
    case WaitKind::RealSeconds: return phase == SequencePhase::Frame && time_.RealTime >= wait.Until - 1e-9;
    // A sequence started from OnFrame is examined again in the same frame; comparing frame numbers
    // keeps it waiting until the following one.
    case WaitKind::NextFrame: return phase == SequencePhase::Frame && time_.FrameCount > wait.Frame;
    case WaitKind::EndOfFrame: return phase == SequencePhase::EndOfFrame;
    case WaitKind::Until: return phase == SequencePhase::Frame && wait.Condition && wait.Condition();
  }
  return false;
}

void Engine::RunSequences(SequencePhase phase) {
  PublishSequenceClock();
  // Sequences started during this walk wait for the next phase.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningSequence& running = *sequences_[i];
    if (running.Stopped || !running.Root || running.Resuming) continue;
    SceneObject* owner = Resolve(running.Owner);
    // The owner no longer exists, so the chain is freed here without being resumed.
    if (!owner) {
      running.Stopped = true;
      DestroyChain(std::exchange(running.Root, {}));
      continue;
    }
    // A sequence of an object marked for destruction stands still; DestroyNow ends it.
    if (owner->destroyPending_) continue;
    Sequence::Handle innermost = running.Root;
    while (innermost.promise().Child) innermost = innermost.promise().Child;
    if (!WaitSatisfied(innermost.promise().Wait, phase)) continue;
    ResumeChain(running);
  }
  // Entries stopped during the walk stayed in place so the indices held; they are dropped together
  // here.
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const auto& r) { return r->Stopped && !r->Resuming; }),
                   sequences_.end());
}

// A null name matches every sequence of the owner. Entries are only marked, not erased, since
// RunSequences may be walking the list.
void Engine::StopMatching(const Component& owner, const std::string_view* name) {
  for (auto& running : sequences_) {
    if (running->OwnerId != owner.Id() || running->Stopped || (name && running->Name != *name)) continue;
    running->Stopped = true;
    // A sequence that stops itself is finished by the scheduler once it suspends.
    if (!running->Resuming && running->Root) DestroyChain(std::exchange(running->Root, {}));
  }
}

void Engine::StopSequences(const Component& owner, std::string_view name) { StopMatching(owner, &name); }
void Engine::StopAllSequences(const Component& owner) { StopMatching(owner, nullptr); }

int Engine::RunningSequenceCount(const Component& owner, std::string_view name) const {
  int n = 0;
  for (const auto& running : sequences_)
    if (running->OwnerId == owner.Id() && !running->Stopped && running->Name == name) ++n;
  return n;
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& owner, std::string name, double delaySeconds) {
  // A negative delay counts as zero. A call made from OnFrame with no delay runs later in the same
  // frame, one made from inside a delayed call runs the next frame.
  delayedCalls_.push_back({owner.Object().Handle(), owner.Id(), std::move(name),
                           time_.GameTime + std::max(0.0, delaySeconds), false});
}

void Engine::CancelInvoke(const Component& owner, std::string_view name) {
  // Only marks the call, because this may be reached from an operation while RunDelayedCalls walks
  // the list by index.
  for (DelayedCall& call : delayedCalls_)
    if (call.OwnerId == owner.Id() && call.Name == name) call.Cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
  for (const DelayedCall& call : delayedCalls_)
    if (!call.Cancelled && call.OwnerId == owner.Id() && call.Name == name) return true;
  return false;
}

void Engine::RunDelayedCalls() {
  const std::size_t count = delayedCalls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (delayedCalls_[i].Cancelled || time_.GameTime < delayedCalls_[i].Due - 1e-9) continue;
    // Marked as used before the operation runs, so IsInvoking no longer counts it and the
    // operation can schedule itself again.
    delayedCalls_[i].Cancelled = true;
    const ComponentHandle<Component> handle{delayedCalls_[i].Owner, delayedCalls_[i].OwnerId};
    // Copied because the operation may add delayed calls, and the growing list would move the
    // entry.
    const std::string name = delayedCalls_[i].Name;
    Component* c = handle.Get();
    // A call that comes due while its component is inactive or disabled is dropped, not postponed.
    if (c && c->IsActiveAndEnabled()) c->CallOperation(name);
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                     [](const DelayedCall& d) { return d.Cancelled; }),
                      delayedCalls_.end());
}

}  // namespace dm
