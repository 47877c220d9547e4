#pragma once
// A component is a piece of behaviour on a scene object. The engine calls its lifecycle
// hooks; see Engine::RunFrame for the order of one whole frame.
//
//   OnCreate       once, the first time its object is active in the hierarchy
//   OnEnable       every time it becomes active and enabled (after OnCreate the first time)
//   OnDisable      every time it stops being active and enabled; sequences of a deactivated
//                  object end
//   OnFirstFrame   once, before its first OnFrame
//   OnFrame / OnAfterFrame / OnPhysicsStep
//   OnDestroy      when its object is destroyed (after OnDisable)
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/events.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"

namespace dm {

class Engine;
class Transform;

using SequenceFactory = std::function<Sequence(const std::any& argument)>;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  std::uint64_t Id() const { return id_; }
  template <class T>
  ComponentHandle<T> HandleAs() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  // A slot the interface layout keeps this component's kind in (0 until it has been worked
  // out), so the layout classifies each component once, not once a frame.
  std::uint8_t CachedUiKind() const { return uiKind_; }
  void CacheUiKind(std::uint8_t kind) const { uiKind_ = kind; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  // The three per-frame hooks: the base versions note that the component's type has none, and
  // the engine stops calling them (a world holds thousands of components, few of which run
  // every frame). An override therefore never calls these base versions.
  virtual void OnFrame() { noHooks_ |= NoFrameHook; }
  virtual void OnAfterFrame() { noHooks_ |= NoAfterFrameHook; }
  virtual void OnPhysicsStep() { noHooks_ |= NoPhysicsStepHook; }
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(const TriggerEvent&) {}
  // Sent every step for every touching pair: the base versions note their absence like the
  // per-frame hooks, and the events skip such components.
  virtual void OnTriggerStay(const TriggerEvent&) { noHooks_ |= NoTriggerStayHook; }
  virtual void OnTriggerExit(const TriggerEvent&) {}
  virtual void OnContact(const ContactEvent&) { noHooks_ |= NoContactHook; }
  virtual void OnTriggerEnter2D(const Trigger2DEvent&) {}

  // Timed sequences, started and stopped by name. Starting runs the first step at once,
  // inside the call. An unknown name logs an error and starts nothing.
  void DefineSequence(std::string name, SequenceFactory factory);
  void StartSequence(std::string_view name, std::any argument = {});
  void StopSequence(std::string_view name);  // every running copy of that name
  int RunningSequenceCount(std::string_view name) const;

  // Named operations: what buttons bind to by name and what delayed calls run.
  void DefineOperation(std::string name, std::function<void()> operation);
  bool CallOperation(std::string_view name);
  void Invoke(std::string_view name, double delaySeconds);  // game time
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Engine;

  struct NamedSequence {
    std::string Name;
    SequenceFactory Factory;
  };
  struct NamedOperation {
    std::string Name;
    std::function<void()> Operation;
  };

  SceneObject* object_ = nullptr;
  std::uint64_t id_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  static constexpr std::uint8_t NoFrameHook = 1, NoAfterFrameHook = 2, NoPhysicsStepHook = 4,
                                NoTriggerStayHook = 8, NoContactHook = 16;
  std::uint8_t noHooks_ = 0;  // hooks found to be the base's empty ones
  bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
  bool creationQueued_ = false;
  mutable std::uint8_t uiKind_ = 0;  // the interface layout's classification; 0: not made yet
  std::size_t registryIndex_ = 0;    // its place in the engine's component list
  std::vector<NamedSequence> sequences_;
  std::vector<NamedOperation> operations_;
};

}  // namespace dm
