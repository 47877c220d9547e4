#pragma once
// The world's private state, shared by its source files (registry, step, events, queries).
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/events.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_internal.h"

namespace dm {

class BulletBodyObserver;
class Engine;

namespace detail {

// Pair rules at the broadphase: who may pair with whom (see physics_world.h).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsWorld::Impl& impl_;
};

bool NodesMayPair(const Node* a, const Node* b, const std::array<LayerMask, LayerCount>& matrix);

enum class EventType : std::uint8_t { Enter, Stay, Exit, Contact };

struct PendingEvent {
  EventType Type = EventType::Enter;
  bool RequireLive = true;  // skipped when either collider left the world meanwhile
  bool Cancelled = false;
  std::uint64_t IdA = 0, IdB = 0;
  ComponentHandle<Collider> ColliderA, ColliderB;
  ObjectHandle ObjectA, BodyA, ObjectB, BodyB;
  int Payload = -1;  // contacts: index of side A's event in ContactPayload (B's follows)
};

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner, Engine& engine);
  ~Impl();

  PhysicsWorld& Owner;
  Engine& EngineRef;
  btDefaultCollisionConfiguration Configuration;
  btCollisionDispatcher Dispatcher{&Configuration};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  detail::DynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
  detail::PairFilter Filter{*this};
  std::array<LayerMask, LayerCount> LayerMatrix{};
  float SleepLinear = PhysicsWorld::DefaultSleepLinearSpeed;
  float SleepAngular = PhysicsWorld::DefaultSleepAngularSpeed;
  bool LayerMatrixChanged = false;

  std::vector<std::unique_ptr<detail::BodyState>> Bodies;  // parents before children
  std::vector<std::unique_ptr<detail::ColliderSlot>> Slots;
  std::vector<detail::ColliderSlot*> OwnObjects;  // slots with their own collision object
  // Fixed triggers awake for this step only (new, moved or re-filtered): one pass against the
  // bodies asleep in them finds the pairs, which are then carried over while both sides sleep.
  std::vector<detail::ColliderSlot*> WakingTriggers;
  void WakeTrigger(detail::ColliderSlot& slot);
  void LetTriggersSleep();
  std::vector<detail::BodyState*> PendingBodies;  // enabled, not yet in Bullet's world
  // By object number: set once a fixed collider is placed on that object, never cleared (a
  // number used again only costs a look). Moved fixed colliders are found through it.
  std::vector<bool> FixedColliderObjects;

  std::vector<detail::PairRecord> TriggerPairs;  // last step, sorted
  bool PairObjectsStale = false;
  bool ContactsUnchanged = false;  // this step's contacts are exactly the last step's  // a collider was re-placed: refresh the records' objects
  std::vector<detail::PairRecord> ContactPairs;
  std::vector<detail::PairRecord> ScratchTriggers;
  std::vector<detail::PairRecord> ScratchContacts;
  // A step's trigger stays and exits, kept between steps for their room only.
  std::vector<const detail::PairRecord*> ScratchStays;
  std::vector<const detail::PairRecord*> ScratchExits;
  std::vector<detail::PendingEvent> Queue;
  std::vector<ContactEvent> ContactPayload;
  bool Dispatching = false;
  bool Unloading = false;  // between SceneUnloading and SceneLoaded
  std::size_t DispatchCursor = 0;
  PhysicsStepStats Stats;

  // ---- registry (physics_registry.cpp)
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, bool sendExits);
  void ColliderReshaped(Collider& collider);
  void BodyMotionChanged(detail::BodyState& body);
  // The centre of mass moved: re-place the colliders in the body's new frame.
  void ReframeBody(detail::BodyState& body);
  void ApplyMassProperties(detail::BodyState& body);
  void Adopt();  // components enabled before the world existed
  void DetachAll();

  // ---- placement
  detail::BodyState* OwnerBodyFor(const Collider& collider) const;
  void PlaceSlot(detail::ColliderSlot& slot, detail::BodyState* body);
  void UnplaceSlot(detail::ColliderSlot& slot);
  void RebuildBodyShape(detail::BodyState& body);
  void AddOwnObject(detail::ColliderSlot& slot);
  void RemoveOwnObject(detail::ColliderSlot& slot);
  void AddBodyToWorld(detail::BodyState& body);
  // Bullet's world keeps a history (proxy numbers, tree shapes, pair order) that steers how
  // contacts are solved. When the last collider or body leaves, the world is made anew, so
  // that a scene plays the same whatever was loaded before it: a replayed drive depends on it.
  void RenewSimulationIfEmpty();
  // New bodies enter Bullet's world once, with the colliders a scene gave them, in the order
  // they were enabled: before a step and before any query.
  void FlushPendingBodies();
  void RemoveBodyFromWorld(detail::BodyState& body);
  void Refilter(detail::BodyState& body);
  void Refilter(detail::ColliderSlot& slot);

  // ---- the step (physics_world.cpp)
  void PushPoses();
  void WriteBack();
  void SweepFastBodies(std::vector<detail::PairRecord>& triggers);

  // ---- events (physics_events.cpp)
  void CollectPairs();
  void DiffAndQueue();
  void QueuePair(detail::EventType type, const detail::PairRecord& pair, bool requireLive);
  void QueueContact(const detail::PairRecord& pair);
  void DispatchQueue();
  void Deliver(const detail::PendingEvent& event);
  // Drops every tracked pair of a collider leaving the world; trigger pairs send exits.
  void ForgetPairs(const detail::ColliderSlot& slot, bool sendExits);
  bool CancelPendingEnter(const detail::PairRecord& pair);
  std::vector<BulletBodyObserver*> Observers;
};

// The world a physics component of this engine belongs to, or null where the engine has none.
inline PhysicsWorld::Impl* WorldImplOf(const Component& component) {
  PhysicsWorld* world = PhysicsWorld::For(component.GetEngine());
  return world ? &world->Internal() : nullptr;
}

}  // namespace dm
