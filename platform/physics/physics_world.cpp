// One fixed step: push what the game moved, step Bullet once, write bodies back, then
// collect and dispatch the step's events (physics_events.cpp).
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_materials.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

using detail::BodyState;
using detail::ColliderSlot;
using detail::Motion;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  if (For(engine)) {
    assert(!"PhysicsWorld: this engine already has one; use PhysicsWorld::For(engine)");
    Log::Error("physics", "a second PhysicsWorld was created for one engine; the first one keeps simulating");
  }
  detail::InstallMaterialCallback();
  impl_ = std::make_unique<Impl>(*this, engine);
  engine_.AddSystem(this);
  // Static colliders are checked for moves only when their objects are listed as changed.
  engine_.TrackPoseChanges(true);
  impl_->Adopt();
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(this);
  engine_.TrackPoseChanges(false);
  impl_->DetachAll();
}

PhysicsWorld* PhysicsWorld::For(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::Gravity() const { return FromBullet(impl_->World.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->World.setGravity(ToBullet(gravity));
  // Bullet's own setter passes sleeping bodies by, and they would wake to the old gravity.
  // Bodies that ignore gravity carry the flag that keeps them at none.
  for (auto& body : impl_->Bodies)
    if (body->Owner->UseGravity()) body->Body->setGravity(ToBullet(gravity));
}

void PhysicsWorld::SetSleepThresholds(float linearSpeed, float angularSpeed) {
  impl_->SleepLinear = std::max(0.0f, linearSpeed);
  impl_->SleepAngular = std::max(0.0f, angularSpeed);
  for (auto& body : impl_->Bodies) body->Body->setSleepingThresholds(impl_->SleepLinear, impl_->SleepAngular);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
    assert(!"SetLayerCollision: layers are 0..31");
    Log::Error("physics", "layer collision setting ignored: layers are 0 to 31");
    return;
  }
  auto set = [&](int a, int b) {
    if (collide)
      impl_->LayerMatrix[std::size_t(a)] |= LayerBit(b);
    else
      impl_->LayerMatrix[std::size_t(a)] &= ~LayerBit(b);
  };
  const LayerMask before = impl_->LayerMatrix[std::size_t(layerA)];
  set(layerA, layerB);
  set(layerB, layerA);
  if (before != impl_->LayerMatrix[std::size_t(layerA)]) impl_->LayerMatrixChanged = true;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) return false;
  return (impl_->LayerMatrix[std::size_t(layerA)] & LayerBit(layerB)) != 0;
}

const PhysicsStepStats& PhysicsWorld::Stats() const {
  PhysicsStepStats& s = impl_->Stats;
  s.Bodies = int(impl_->Bodies.size());
  s.AwakeBodies = 0;
  for (const auto& body : impl_->Bodies)
    if (!body->Owner->IsKinematic() && body->Body->isActive()) ++s.AwakeBodies;
  s.StaticColliders = 0;
  s.Triggers = 0;
  for (const auto& slot : impl_->Slots) {
    if (slot->Trigger) ++s.Triggers;
    else if (!slot->Body) ++s.StaticColliders;
  }
  s.TriggerPairs = int(impl_->TriggerPairs.size());
  s.ContactPairs = int(impl_->ContactPairs.size());
  return s;
}

void PhysicsWorld::PhysicsStep(double fixedDelta) {
  Impl& impl = *impl_;
  if (fixedDelta <= 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  impl.PushPoses();
  // No substeps: the engine already steps at a fixed rate, and one Bullet step per engine
  // step keeps object poses exact (no interpolation).
  for (ColliderSlot* slot : impl.WakingTriggers)
    if (slot->Own) impl.World.AwakeFixed.push_back(slot->Own.get());
  const Clock::time_point bulletStarted = Clock::now();
  impl.World.stepSimulation(btScalar(fixedDelta), 0, btScalar(fixedDelta));
  impl.Stats.BulletSeconds = std::chrono::duration<double>(Clock::now() - bulletStarted).count();
  impl.World.AwakeFixed.clear();
  impl.WriteBack();
  impl.CollectPairs();
  impl.LetTriggersSleep();
  impl.DiffAndQueue();
  impl.DispatchQueue();
  ++impl.Stats.Steps;
  impl.Stats.StepSeconds = std::chrono::duration<double>(Clock::now() - started).count();
}

void PhysicsWorld::SceneUnloading() { impl_->Unloading = true; }
void PhysicsWorld::SceneLoaded() { impl_->Unloading = false; }

void PhysicsWorld::Impl::PushPoses() {
  FlushPendingBodies();
  // The objects live apart from the bodies: ask for all their transforms at once, so that the
  // reads below do not wait on memory one by one.
  for (auto& state : Bodies) {
    __builtin_prefetch(state->Object);
    __builtin_prefetch(&state->Object->GetTransform());
  }
  if (LayerMatrixChanged) {
    LayerMatrixChanged = false;
    for (auto& body : Bodies) Refilter(*body);
    for (ColliderSlot* slot : OwnObjects)
      if (!slot->Body) Refilter(*slot);
  }
  for (auto& state : Bodies) {
    BodyState& body = *state;
    btRigidBody& rb = *body.Body;
    if (body.Object->Layer() != body.Layer) Refilter(body);
    if (body.GetMotion() == Motion::Kinematic) {
      glm::vec3 position = body.TargetPosition;
      glm::quat rotation = body.TargetRotation;
      if (!body.HasMoveTarget) {
        const Transform& t = body.Object->GetTransform();
        position = t.Position();
        rotation = t.Rotation();
      }
      const btTransform target = detail::BodyFrame(position, rotation, body.Owner->CenterOfMass());
      const btTransform& current = rb.getWorldTransform();
      if (target.getOrigin() == current.getOrigin() && target.getBasis() == current.getBasis()) {
        // Standing still: once Bullet has seen it stop, let it sleep, or it would keep
        // everything resting on it awake (a frozen truck with its cargo).
        if (rb.getActivationState() != ISLAND_SLEEPING && rb.getLinearVelocity().isZero() && rb.getAngularVelocity().isZero())
          rb.forceActivationState(ISLAND_SLEEPING);
      } else {
        if (rb.getActivationState() == ISLAND_SLEEPING) rb.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives the kinematic velocity from the last pose to this one.
        rb.setWorldTransform(target);
      }
    } else if (body.Object->PoseChangeNoted()) {
      const std::uint64_t signature = detail::PoseSignature(*body.Object);
      if (signature != body.Signature) {
        // The game moved the object (or a parent): the body jumps there, keeping its velocity.
        const Transform& t = body.Object->GetTransform();
        const btTransform frame = detail::BodyFrame(t.Position(), t.Rotation(), body.Owner->CenterOfMass());
        rb.setWorldTransform(frame);
        rb.setInterpolationWorldTransform(frame);
        rb.activate(true);
        if (body.InWorld) World.updateSingleAabb(&rb);
        body.Signature = signature;
      }
    }
    body.PreTransform = rb.getWorldTransform();
    body.PreLinear = rb.getLinearVelocity();
    body.PreAngular = rb.getAngularVelocity();
    for (ColliderSlot* trigger : body.Triggers) trigger->Own->setWorldTransform(rb.getWorldTransform() * trigger->Local);
  }
  // Of the static colliders, only those on objects moved (or re-layered) since the last step:
  // a world of thousands of fixed props costs nothing while it stands still.
  for (ObjectHandle handle : EngineRef.PoseChanges()) {
    // Most listed objects are parts of a moving body (a truck's wheels, lamps, cargo): the
    // mark of object numbers that ever held a fixed collider passes them by unopened.
    if (handle.Index >= FixedColliderObjects.size() || !FixedColliderObjects[handle.Index]) continue;
    SceneObject* object = EngineRef.Resolve(handle);
    if (!object || !object->GetComponent<Collider>()) continue;
    for (Collider* collider : object->GetComponents<Collider>()) {
      ColliderSlot* slot = detail::ColliderAccess::Slot(*collider);
      if (!slot || slot->Body || !slot->Own) continue;
      if (slot->Object->Layer() != slot->Layer) Refilter(*slot);
      const std::uint64_t signature = detail::PoseSignature(*slot->Object);
      if (signature == slot->Signature) continue;
      slot->Signature = signature;
      slot->Own->setWorldTransform(detail::ColliderWorldPose(*slot->Owner));
      World.updateSingleAabb(slot->Own.get());
      WakeTrigger(*slot);
    }
  }
  EngineRef.ClearPoseChanges();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& state : Bodies) {
    BodyState& body = *state;
    const btRigidBody& rb = *body.Body;
    Transform& t = body.Object->GetTransform();
    if (body.GetMotion() == Motion::Kinematic) {
      if (body.HasMoveTarget) {
        body.HasMoveTarget = false;
        t.SetPositionAndRotation(body.TargetPosition, body.TargetRotation);
      }
      continue;
    }
    // Asleep bodies keep their pose, unless a parent's write-back just carried them along (it
    // lists the subtree as changed).
    if (!rb.isActive() && (body.Depth == 0 || !body.Object->PoseChangeNoted() ||
                           detail::PoseSignature(*body.Object) == body.Signature))
      continue;
    const btTransform& frame = rb.getWorldTransform();
    const glm::quat rotation = FromBullet(frame.getRotation());
    const glm::vec3 position = FromBullet(frame.getOrigin()) - rotation * body.Owner->CenterOfMass();
    t.SetPositionAndRotation(position, rotation);
    body.Signature = detail::PoseSignature(*body.Object);
  }
}

}  // namespace dm
