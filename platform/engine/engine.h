#pragma once
// The engine: the object pool, scenes by name, resources by path, time, the sequence
// scheduler, delayed calls, the frame loop and the store of its services ("the one X").
//
// The engine in use. Everything an engine runs already knows its engine (an object, its
// components, their sequences and their clock), but two kinds of call arrive with none: the
// game's argument-free accessors of its long-lived services (GameController::Instance()), and
// handles, which are plain values kept in game state and lambdas. Both go through the one
// engine in use on the calling thread. A new engine is in use on its thread until it is
// destroyed (the host makes one per run; a test may nest a second); RunFrame and Shutdown make
// their engine the one in use while they run, whichever was before. Nothing else is kept per
// thread or per process: each engine's state, services included, is its own, so engines on two
// threads never meet.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/service_store.h"

namespace dm {

// Builds one scene's objects. It runs inside a build scope (see Engine::BuildScope).
using SceneBuilder = std::function<void(Engine& engine)>;
// Readies a scene before anything of the current one goes (a scene read from files checks
// them here): the builder to run, or an empty one when the scene cannot load, having said why.
using ScenePreparer = std::function<SceneBuilder(Engine& engine)>;
// Builds one resource's object tree and returns its root.
using ResourceBuilder = std::function<SceneObject*(Engine& engine)>;

struct TimeState {
  double GameTime = 0.0;       // advances by DeltaTime
  double RealTime = 0.0;       // since the engine started, whatever the time scale
  double DeltaTime = 0.0;      // this frame, game time
  double RealDeltaTime = 0.0;  // this frame, real time
  double TimeScale = 1.0;
  double FixedDeltaTime = 1.0 / 50.0;
  double MaximumDeltaTime = 1.0 / 3.0;  // a longer stall is dropped, not caught up
  int MaximumStepsPerFrame = 8;
  long long FrameCount = 0;
};

// Everything the frame loop carries from one frame to the next about time. A replay puts it
// back as the recording found it, so that waits end and fixed steps fall on the same frames.
struct FrameClockState {
  TimeState Time;
  double LastClock = 0.0;         // the clock's reading the next frame measures from
  double FixedAccumulator = 0.0;  // game time not yet stepped
};

class Engine {
 public:
  explicit Engine(Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in use on this thread. Asserts when there is none.
  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes an engine the one in use on this thread for a scope (a host driving two engines).
  class UseScope {
   public:
    explicit UseScope(Engine& engine);
    ~UseScope();
    UseScope(const UseScope&) = delete;
    UseScope& operator=(const UseScope&) = delete;

   private:
    Engine* saved_;
  };

  // ---- services: "the one X" of this engine (see service_store.h)
  ServiceStore& Services() { return services_; }
  const ServiceStore& Services() const { return services_; }

  // ---- objects
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* Resolve(ObjectHandle handle) const;
  // Through this engine, whichever is in use on the thread.
  template <class T>
  T* Resolve(ComponentHandle<T> handle) const {
    SceneObject* object = handle.Id ? Resolve(handle.Object) : nullptr;
    return object ? dynamic_cast<T*>(object->FindComponentById(handle.Id)) : nullptr;
  }
  // Queued: the object leaves updates now and is destroyed at the end of the frame.
  void Destroy(SceneObject* object);
  // At once, with its children. Only for a duplicate long-lived service during its creation.
  void DestroyImmediate(SceneObject* object);
  void MarkSurvivesSceneLoad(SceneObject* object);
  std::vector<SceneObject*> RootObjects() const;
  // A root object by name, or a path from a root ("Canvas/Panel/Button").
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::size_t LiveObjectCount() const;

  // Component creation is deferred inside a build scope, so that a builder can set a
  // component's fields before its OnCreate runs (as a scene file would).
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { engine_.BeginBuild(); }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };
  bool IsBuilding() const { return buildDepth_ > 0; }

  // ---- scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  // A scene whose builder is made at each load; a load it refuses changes nothing.
  void RegisterScene(std::string name, ScenePreparer prepare);
  bool HasScene(std::string_view name) const;
  // Loads at the end of the frame. An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  // Loads at once (the host's first scene and tests).
  bool LoadSceneNow(std::string_view name);
  // Readies a scene ahead of its load (a scene from files reads and checks them now and keeps
  // the result while they are unchanged), so that the switch costs only its building; called
  // while the current scene idles. False when the scene is unknown or cannot load.
  bool PrepareScene(std::string_view name);

  // ---- resources
  void RegisterResource(std::string path, ResourceBuilder builder);
  bool HasResource(std::string_view path) const;
  // nullptr (and a log line) when the path is unknown.
  SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);

  // ---- the game's own CPU
  // This thread's CPU time in the last frame's component hooks (physics step, frame, after
  // frame), sequences and delayed calls: the game's own code, apart from the systems (physics,
  // sound, interface, drawing), in milliseconds.
  double ComponentCpuMilliseconds() const { return componentCpuMs_; }

  // ---- time
  const TimeState& Time() const { return time_; }
  void SetTimeScale(double scale);
  void SetFixedDeltaTime(double seconds);
  void SetMaximumStepsPerFrame(int steps);
  Clock& GetClock() const { return clock_; }
  FrameClockState SaveFrameClock() const { return {time_, lastClock_, fixedAccumulator_}; }
  void RestoreFrameClock(const FrameClockState& state);

  // ---- pose changes
  // For a system that must see every moved object (physics) without walking them all: while
  // on, each object moved, re-parented or re-layered since the last clear is listed once with
  // its subtree. Turning it off clears the list.
  void TrackPoseChanges(bool on);
  const std::vector<ObjectHandle>& PoseChanges() const { return poseChanges_; }
  void ClearPoseChanges();

  // ---- systems
  // Sorted into place by its phase; after the systems of its phase already added.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  // The engine keeps the system and destroys it with itself, after every object is gone: a
  // package that installs a system on an engine nobody gave one (Tweens::Init) has no other
  // owner that is sure to outlive its engine's objects.
  EngineSystem& AdoptSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* GetSystem() const {
    for (EngineSystem* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  // Destroys every object with its callbacks; the host calls it before its systems go away.
  void Shutdown();

  // ---- the frame
  // One whole frame: time, physics steps, first frames, OnFrame, sequences, delayed calls,
  // system frames, OnAfterFrame, render, end-of-frame sequences, destroys, scene load.
  void RunFrame();
  // Work handed over from other threads (an SDK's callbacks), run at the start of a frame.
  void PostToLogicThread(std::function<void()> work);
  bool IsLogicThread() const;

  // ---- sequences (used by Component)
  void StartSequence(Component& owner, std::string name, Sequence sequence);
  void StopSequences(const Component& owner, std::string_view name);
  void StopAllSequences(const Component& owner);
  int RunningSequenceCount(const Component& owner, std::string_view name) const;
  void Invoke(Component& owner, std::string name, double delaySeconds);
  void CancelInvoke(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Component;
  struct Slot {
    std::unique_ptr<SceneObject> Object;
    std::uint32_t Generation = 1;
  };
  struct RunningSequence {
    ObjectHandle Owner;
    std::uint64_t OwnerId = 0;
    std::string Name;
    Sequence::Handle Root;
    bool Stopped = false;
    bool Resuming = false;
  };
  struct DelayedCall {
    ObjectHandle Owner;
    std::uint64_t OwnerId = 0;
    std::string Name;
    double Due = 0.0;
    bool Cancelled = false;
  };
  enum class SequencePhase { Frame, EndOfFrame };

  void BeginBuild();
  void EndBuild();
  void RegisterComponent(Component& component);
  void Unregister(Component& component);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void OnHierarchyActivated(SceneObject& object);
  void OnHierarchyDeactivated(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void CollectSubtree(SceneObject& object, std::vector<ObjectHandle>& out) const;
  void FlushComponentRemovals();
  void CompactComponents();
  void FlushDestroys();
  bool PerformSceneLoad();
  void RunFirstFrames();
  void RunSequences(SequencePhase phase);
  void RunDelayedCalls();
  void RunPosted();
  bool ResumeChain(RunningSequence& running);
  void DestroyChain(Sequence::Handle root);
  bool WaitSatisfied(WaitState& wait, SequencePhase phase) const;
  void PublishSequenceClock();
  // Every matching running sequence of the owner stops; no name matches them all.
  void StopMatching(const Component& owner, const std::string_view* name);
  template <class F>
  void ForEachComponent(std::uint8_t skipIf, F&& f);
  template <class F>
  void ForEachSystem(F&& f);

  Clock& clock_;
  Engine* previous_ = nullptr;
  detail::SequenceClock sequenceClock_;  // what this engine's waits are stamped with
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<ObjectHandle> roots_;
  bool tracksPoseChanges_ = false;
  std::vector<ObjectHandle> poseChanges_;
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<Component*> components_;  // every registered component, in creation order
  // Per hook (frame, after-frame, physics step), the registry places of the components not
  // known to lack it, so the per-frame walks pass by most of the world: rebuilt when a
  // component is found to lack one, or the registry compacts.
  std::array<std::vector<std::uint32_t>, 3> hookCandidates_;
  bool hookCandidatesStale_ = true;
  void RebuildHookCandidates();
  std::vector<ComponentHandle<Component>> pendingCreation_;  // deferred by a build scope
  std::vector<ComponentHandle<Component>> componentRemovals_;
  std::vector<ComponentHandle<Component>> pendingFirstFrame_;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<EngineSystem*> systems_;
  // What the hooks walk: the list as it stood when the walk began, so a system added or removed
  // by a hook changes the next walk, not this one. Replaced only when the list changes, and
  // shared so that a walk inside a walk keeps its own.
  std::shared_ptr<const std::vector<EngineSystem*>> systemsSnapshot_ =
      std::make_shared<const std::vector<EngineSystem*>>();
  std::vector<std::unique_ptr<EngineSystem>> adoptedSystems_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::map<std::string, ScenePreparer, std::less<>> preparers_;
  std::map<std::string, ResourceBuilder, std::less<>> resources_;
  std::string activeScene_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;
  int buildDepth_ = 0;
  TimeState time_;
  double lastClock_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double componentCpuMs_ = 0.0;
  bool componentsDirty_ = false;
  struct Posted;
  std::unique_ptr<Posted> posted_;
  // Last member: it goes after everything above, and ~Engine clears it once the objects and
  // adopted systems are gone.
  ServiceStore services_;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (ObjectHandle root : roots_)
    if (SceneObject* object = Resolve(root))
      if (!object->IsDestroyPending())
        if (T* found = object->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (ObjectHandle root : roots_)
    if (SceneObject* object = Resolve(root))
      if (!object->IsDestroyPending())
        for (T* found : object->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

}  // namespace dm
