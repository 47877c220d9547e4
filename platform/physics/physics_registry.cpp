// Bodies and colliders joining and leaving the simulation, and the placement of each collider:
// static, a solid part of its body's shape, or a trigger that follows its body.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

using detail::BodyAccess;
using detail::BodyState;
using detail::ColliderAccess;
using detail::ColliderSlot;

namespace {

int DepthOf(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) ++depth;
  return depth;
}

// Tells whether a lone collider can lend its shape to the body directly. The inner abs is needed
// because q and -q are the same rotation. The limits allow an offset below 0.00001 and, since w is
// the cosine of half the angle, a turn of about 0.0028 radians.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

void GroupAndMask(const ColliderSlot& slot, int& group, int& mask) {
  if (slot.Trigger) {
    // Default-group queries (Bullet's own ray and sweep callbacks) pass triggers by.
    group = btBroadphaseProxy::SensorTrigger;
    mask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::DefaultFilter;
  } else {
    // The same bits Bullet gives its own static bodies: everything except other statics. For new
    // pairs the broadphase asks the installed Filter instead of comparing these bits.
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  }
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, Engine& engine) : Owner(owner), EngineRef(engine) {
  World.setGravity(btVector3(0, -9.81f, 0));
  // RenewSimulationIfEmpty builds a fresh world and pair cache, so a setting made on World here
  // has to be made or carried over there too.
  World.getPairCache()->setOverlapFilterCallback(&Filter);
  // Static and sleeping objects keep their bounds; moved statics are refreshed one by one.
  World.setForceUpdateAllAabbs(false);
  LayerMatrix.fill(AllLayers);
}

// Swaps the emptied world for a fresh one, so that no broadphase tree or solver state left by
// earlier objects affects the next ones. It runs after removals and does nothing while a body,
// collider, constraint or manifold remains, since those hold pointers into the old world.
void PhysicsWorld::Impl::RenewSimulationIfEmpty() {
  if (!Bodies.empty() || !Slots.empty()) return;
  if (World.getNumCollisionObjects() != 0 || World.getNumConstraints() != 0 || Dispatcher.getNumManifolds() != 0) return;
  const btVector3 gravity = World.getGravity();
  // A copy, because the settings live inside the world that is destroyed below.
  const btContactSolverInfo solverInfo = World.getSolverInfo();
  // The same objects made anew in their own places: everything holding the world or the
  // broadphase by address keeps holding the new one.
  World.~DynamicsWorld();
  // The world points at the broadphase, so it is destroyed first and built last.
  Broadphase.~btDbvtBroadphase();
  new (&Broadphase) btDbvtBroadphase();
  new (&World) detail::DynamicsWorld(&Dispatcher, &Broadphase, &Solver, &Configuration);
  Solver.reset();
  World.setGravity(gravity);
  World.getSolverInfo() = solverInfo;
  World.getPairCache()->setOverlapFilterCallback(&Filter);
  World.setForceUpdateAllAabbs(false);
}

// ~PhysicsWorld has detached everything, while the world was still whole.
PhysicsWorld::Impl::~Impl() = default;

// Takes everything out of Bullet and clears the components' back pointers, so they can outlive the
// world. No exit events are delivered: pairs and queued events are dropped.
void PhysicsWorld::Impl::DetachAll() {
  for (auto& slot : Slots) {
    if (slot->Own) World.removeCollisionObject(slot->Own.get());
    ColliderAccess::Slot(*slot->Owner) = nullptr;
  }
  for (auto& body : Bodies) {
    if (body->InWorld) World.removeRigidBody(body->Body.get());
    // Iterates over a copy, because an observer may unregister itself during the call. The
    // btRigidBody still exists at this point.
    for (BulletBodyObserver* o : std::vector<BulletBodyObserver*>(Observers)) o->BodyDestroying(*body->Owner, *body->Body);
    BodyAccess::State(*body->Owner) = nullptr;
  }
  // These lists hold raw pointers into Slots and Bodies, so they are emptied before their owners.
  OwnObjects.clear();
  WakingTriggers.clear();
  PendingBodies.clear();
  Slots.clear();
  Bodies.clear();
  TriggerPairs.clear();
  ContactPairs.clear();
  Queue.clear();
}

void PhysicsWorld::Impl::Adopt() {
  // Colliders go first: AddBody then gathers the registered ones below it and moves them onto the
  // body. Components registered already are passed over by both calls.
  for (Collider* c : EngineRef.FindObjectsOfType<Collider>())
    if (c->IsCreated() && c->IsActiveAndEnabled()) AddCollider(*c);
  for (Rigidbody* b : EngineRef.FindObjectsOfType<Rigidbody>())
    if (b->IsCreated() && b->IsActiveAndEnabled()) AddBody(*b);
}

// ---------------------------------------------------------------- placement

BodyState* PhysicsWorld::Impl::OwnerBodyFor(const Collider& collider) const {
  // The search starts at the collider's own object, so a body there wins over one on a parent. A
  // Rigidbody without state does not take part, and the search goes on above it.
  for (const SceneObject* o = &collider.Object(); o; o = o->Parent())
    for (Rigidbody* body : o->GetComponents<Rigidbody>())
      if (BodyState* state = BodyAccess::State(*body)) return state;
  return nullptr;
}

// Gives a static collider or a trigger its own collision object. PlaceSlot must have set Body and
// Local before, since the flags, pose and sleep state depend on them.
void PhysicsWorld::Impl::AddOwnObject(ColliderSlot& slot) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(slot.Shape.get());
  // The cast to Node comes before the conversion to void*, because NodeOf reads the pointer back
  // as a Node.
  object->setUserPointer(static_cast<detail::Node*>(&slot));
  object->setFriction(slot.Owner->Friction());
  object->setRestitution(slot.Owner->Bounciness());
  int flags = 0;
  if (slot.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger riding on a body moves with it: kinematic keeps it out of the islands.
  flags |= slot.Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  if (slot.Body)
    object->setWorldTransform(slot.Body->Body->getWorldTransform() * slot.Local);
  else
    object->setWorldTransform(detail::ColliderWorldPose(*slot.Owner));
  // Static solids sleep like Bullet's own static bodies. A trigger riding a body stays awake;
  // a fixed one is awake for its first step, which finds the bodies asleep inside it, then
  // sleeps too: its pairs with sleeping bodies are carried over, not scanned again.
  object->forceActivationState(slot.Trigger && slot.Body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  slot.Layer = slot.Object->Layer();
  slot.Signature = detail::PoseSignature(*slot.Object);
  int group = 0, mask = 0;
  GroupAndMask(slot, group, mask);
  World.addCollisionObject(object.get(), group, mask);
  slot.Own = std::move(object);
  OwnObjects.push_back(&slot);
  if (!slot.Body) {
    const std::uint32_t index = slot.Object->Handle().Index;
    // Grows with room to spare: index 10 in an empty table gives 1034 entries. RemoveOwnObject
    // leaves the flag set, so it says that an object has had a fixed collider, not that it has one
    // now.
    if (index >= FixedColliderObjects.size()) FixedColliderObjects.resize(std::size_t(index) + 1024, false);
    FixedColliderObjects[index] = true;
  }
  WakeTrigger(slot);
}

// Wakes a fixed trigger so the next step looks for its pairs afresh. The activation state doubles
// as the mark for being listed, so the state and WakingTriggers have to change together, as they
// do in LetTriggersSleep.
void PhysicsWorld::Impl::WakeTrigger(ColliderSlot& slot) {
  if (!slot.Trigger || slot.Body || !slot.Own) return;
  if (slot.Own->getActivationState() != ISLAND_SLEEPING) return;  // listed already
  slot.Own->forceActivationState(ACTIVE_TAG);
  WakingTriggers.push_back(&slot);
}

void PhysicsWorld::Impl::LetTriggersSleep() {
  for (ColliderSlot* slot : WakingTriggers)
    if (slot->Own && !slot->Body) slot->Own->forceActivationState(ISLAND_SLEEPING);
  WakingTriggers.clear();
}

// Bullet holds a raw pointer to the object, so it leaves the world before it is destroyed. Both
// lists drop the slot because the caller may delete it next.
void PhysicsWorld::Impl::RemoveOwnObject(ColliderSlot& slot) {
  if (!slot.Own) return;
  World.removeCollisionObject(slot.Own.get());
  slot.Own.reset();
  OwnObjects.erase(std::remove(OwnObjects.begin(), OwnObjects.end(), &slot), OwnObjects.end());
  WakingTriggers.erase(std::remove(WakingTriggers.begin(), WakingTriggers.end(), &slot), WakingTriggers.end());
}

// Expects a slot that is not placed; UnplaceSlot brings it to that state. A null body makes the
// collider static. Solid colliders change the body's shape, while triggers get an object of their
// own.
void PhysicsWorld::Impl::PlaceSlot(ColliderSlot& slot, BodyState* body) {
  // Pair records keep raw pointers to collision objects, and placing a slot changes which object
  // stands for it.
  PairObjectsStale = true;
  slot.Body = body;
  slot.ChildIndex = -1;
  if (!body) {
    slot.Local = btTransform::getIdentity();
    AddOwnObject(slot);
    return;
  }
  slot.Local = detail::ColliderPoseInBody(*slot.Owner, *body->Object, body->Owner->CenterOfMass());
  if (slot.Trigger) {
    body->Triggers.push_back(&slot);
    AddOwnObject(slot);
  } else {
    body->Children.push_back(&slot);
    RebuildBodyShape(*body);
  }
}

// Afterwards nothing in Bullet uses the slot's shape, so the caller may replace or free it.
// Trigger must still have the value the slot was placed with, because it picks the list to search.
void PhysicsWorld::Impl::UnplaceSlot(ColliderSlot& slot) {
  RemoveOwnObject(slot);
  if (BodyState* body = slot.Body) {
    auto& list = slot.Trigger ? body->Triggers : body->Children;
    list.erase(std::remove(list.begin(), list.end(), &slot), list.end());
    slot.Body = nullptr;
    if (!slot.Trigger) RebuildBodyShape(*body);
  }
  slot.ChildIndex = -1;
}

// Chooses the body's shape from its solid children and updates all that depends on it: child
// indices, materials, sweep sizes, mass and broadphase bounds. It also works before the body is in
// the world, and then stops after the mass.
void PhysicsWorld::Impl::RebuildBodyShape(BodyState& body) {
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  if (body.Children.empty()) {
    shape = body.Empty.get();
  } else if (body.Children.size() == 1 && IsIdentity(body.Children.front()->Local)) {
    // One collider at the body's frame: use its shape as it is (no compound overhead).
    shape = body.Children.front()->Shape.get();
    body.Children.front()->ChildIndex = 0;
  } else {
    compound = std::make_unique<btCompoundShape>(true, int(body.Children.size()));
    for (std::size_t i = 0; i < body.Children.size(); ++i) {
      compound->addChildShape(body.Children[i]->Local, body.Children[i]->Shape.get());
      body.Children[i]->ChildIndex = int(i);
    }
    shape = compound.get();
  }
  btRigidBody& rb = *body.Body;
  // The new shape is set before the old compound is freed by the next line, so the body is not
  // left pointing at freed memory.
  rb.setCollisionShape(shape);
  body.Compound = std::move(compound);
  // A compound carries one friction: the first collider's. Mixed materials are resolved per
  // contact point (see the contact-added callback in physics_materials.cpp).
  if (!body.Children.empty()) {
    rb.setFriction(body.Children.front()->Owner->Friction());
    rb.setRestitution(body.Children.front()->Owner->Bounciness());
  }
  // Comparing with the first child is enough: frictions of 0.5, 0.5 and 0.8 count as mixed because
  // the third differs. A lone child matches the body's own values and needs no callback.
  bool mixed = false;
  for (const ColliderSlot* child : body.Children)
    mixed |= child->Owner->Friction() != rb.getFriction() || child->Owner->Bounciness() != rb.getRestitution();
  if (mixed && body.Compound)
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  else
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);

  body.MinExtent = 0.0f;
  if (!body.Children.empty()) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 extent = mx - mn;
    // The thinnest side sets the sweep limits: a box of 2 by 1 by 0.5 gives 0.5. Bullet sweeps a
    // body when one step moves it farther than the threshold, which is when it could pass through
    // something thin.
    body.MinExtent = float(std::min(extent.x(), std::min(extent.y(), extent.z())));
    rb.setCcdMotionThreshold(CcdMotionThresholdShare * body.MinExtent);
    rb.setCcdSweptSphereRadius(CcdSweptSphereRadiusShare * body.MinExtent);
  }
  // Comes after the shape is set, because the inertia may be computed from it. A body outside the
  // world has no broadphase proxy, hence the return that follows.
  ApplyMassProperties(body);
  if (!body.InWorld) return;
  // A growing shape keeps the body in the world, and in its place in Bullet's lists (building a
  // compound collider by collider does not reshuffle the simulation): dropping the pairs'
  // collision algorithms is all a new shape needs. A shrinking one is re-added, because the
  // broadphase keeps a body's old, larger bounds and with them pairs that no longer touch
  // (which keep sleeping neighbours awake).
  btVector3 mn, mx;
  shape->getAabb(rb.getWorldTransform(), mn, mx);
  const btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
  // The broadphase bounds carry Bullet's contact threshold around the shape's own.
  const btScalar slack = gContactBreakingThreshold + 1e-3f;
  const btVector3& oldMin = proxy->m_aabbMin;
  const btVector3& oldMax = proxy->m_aabbMax;
  bool inside = true, inward = false;
  // With Bullet's default threshold of 0.02 the slack is 0.021, so an unchanged shape, sitting
  // 0.02 inside its old bounds, is not taken as shrunk. Going from 0..10 to 0..8 on one axis is,
  // unless another axis grows past its old bounds.
  for (int i = 0; i < 3; ++i) {
    inside &= mn[i] >= oldMin[i] && mx[i] <= oldMax[i];
    inward |= mn[i] > oldMin[i] + slack || mx[i] < oldMax[i] - slack;
  }
  const bool shrinks = inside && inward;
  if (shrinks) {
    RemoveBodyFromWorld(body);
    AddBodyToWorld(body);
  } else {
    // The pairs stay but lose their collision algorithms, which may hold data about the old shape.
    // Pushing the bounds right away lets a query before the next step find the new shape.
    World.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(), &Dispatcher);
    World.updateSingleAabb(&rb);
  }
  rb.activate(true);
}

// Brings mass, inertia, flags, sleep state, axis locks, damping and gravity into line with the
// component. It can be repeated at will, but the shape must be current.
void PhysicsWorld::Impl::ApplyMassProperties(BodyState& body) {
  btRigidBody& rb = *body.Body;
  const Rigidbody& owner = *body.Owner;
  body.CurrentMotion = owner.IsKinematic() ? detail::Motion::Kinematic : detail::Motion::Dynamic;
  int flags = rb.getCollisionFlags();
  if (owner.IsKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps with mass 0 marks the body static, so the flags are written after it to leave
    // the body kinematic. Kinematic bodies are kept awake, since they move by being placed.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet takes a mass of 0 as static, so a dynamic body gets at least 0.0001.
    const btScalar mass = std::max(owner.Mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    const glm::vec3 given = BodyAccess::InertiaOverride(owner);
    if (given != glm::vec3(0.0f))
      inertia = ToBullet(given);
    else if (body.Children.empty())
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a point-like body still turns sensibly
    else
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setCollisionFlags(flags);
    // A body that may sleep has its state changed just when deactivation was disabled, so one
    // already asleep stays asleep.
    if (!owner.CanSleep())
      rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION)
      rb.forceActivationState(ACTIVE_TAG);
  }
  // setMassProps changes the local inertia; the world-space tensor has to be worked out again from
  // it and the rotation.
  rb.updateInertiaTensor();
  const std::uint32_t c = owner.Constraints();
  // A factor of 0 cancels forces and impulses along that axis. With FreezePositionY alone the
  // linear factor is (1, 0, 1).
  rb.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
  detail::ApplyDamping(rb, owner);
  if (owner.UseGravity()) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(World.getGravity());
  } else {
    // Without this flag, adding the body to the world or changing the world's gravity would
    // overwrite the zero set next.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyState& body) {
  if (body.InWorld) return;
  // Stored before the add, because adding can already bring up new pairs and LayerOf answers from
  // this field.
  body.Layer = body.Object->Layer();
  World.addRigidBody(body.Body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.InWorld = true;
}

// Brings waiting bodies into the world once their colliders have been gathered, so each enters
// with its full shape instead of being updated collider by collider.
void PhysicsWorld::Impl::FlushPendingBodies() {
  if (PendingBodies.empty()) return;
  std::vector<BodyState*> pending;
  pending.swap(PendingBodies);
  for (BodyState* body : pending) {
    body->Pending = false;
    AddBodyToWorld(*body);
  }
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& body) {
  if (!body.InWorld) return;
  World.removeRigidBody(body.Body.get());
  body.InWorld = false;
}

// Bullet keeps existing pairs as they are, so removing and adding the body makes the filter judge
// them afresh. A body outside the world needs nothing, as AddBodyToWorld reads the layer when it
// joins.
void PhysicsWorld::Impl::Refilter(BodyState& body) {
  if (body.InWorld) {
    RemoveBodyFromWorld(body);
    AddBodyToWorld(body);
  }
  for (ColliderSlot* trigger : body.Triggers) Refilter(*trigger);
}

void PhysicsWorld::Impl::Refilter(ColliderSlot& slot) {
  if (!slot.Own) return;
  World.removeCollisionObject(slot.Own.get());
  slot.Layer = slot.Object->Layer();
  int group = 0, mask = 0;
  GroupAndMask(slot, group, mask);
  World.addCollisionObject(slot.Own.get(), group, mask);
  WakeTrigger(slot);  // pairs its new filter allows
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::AddBody(Rigidbody& owner) {
  if (BodyAccess::State(owner)) return;
  auto state = std::make_unique<BodyState>();
  BodyState& body = *state;
  body.Owner = &owner;
  body.Object = &owner.Object();
  body.Depth = DepthOf(*body.Object);
  // A btRigidBody needs a shape even with no solid collider, both now and when the last one
  // leaves.
  body.Empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(owner.Mass(), 1e-4f), nullptr, body.Empty.get());
  body.Body = std::make_unique<btRigidBody>(info);
  body.Body->setUserPointer(static_cast<detail::Node*>(&body));
  body.Body->setSleepingThresholds(SleepLinear, SleepAngular);
  const Transform& t = body.Object->GetTransform();
  const btTransform frame = detail::BodyFrame(t.Position(), t.Rotation(), owner.CenterOfMass());
  body.Body->setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms; left at
  // the identity, this one would give a false burst of speed in the first step.
  body.Body->setInterpolationWorldTransform(frame);
  BodyAccess::State(owner) = &body;
  // Parents first, so that a parent's write-back never moves a child already written.
  auto at = std::upper_bound(Bodies.begin(), Bodies.end(), body.Depth,
                             [](int depth, const std::unique_ptr<BodyState>& b) { return depth < b->Depth; });
  // The reference body stays valid, because the state lives on the heap and the vector moves just
  // the pointer. With depths 0, 1, 1, 2, another body of depth 1 goes in before the 2.
  Bodies.insert(at, std::move(state));

  // Take over the colliders below that have no nearer body.
  std::vector<ColliderSlot*> adopted;
  // Stops at a child with a registered body, whose colliders belong to that nearer one. A
  // Rigidbody without state does not stop it.
  auto walk = [&](auto&& self, SceneObject& object) -> void {
    for (Collider* c : object.GetComponents<Collider>())
      if (ColliderSlot* slot = ColliderAccess::Slot(*c)) adopted.push_back(slot);
    for (SceneObject* child : object.Children()) {
      bool ownBody = false;
      for (Rigidbody* rb : child->GetComponents<Rigidbody>()) ownBody |= BodyAccess::State(*rb) != nullptr;
      if (!ownBody) self(self, *child);
    }
  };
  walk(walk, *body.Object);
  for (ColliderSlot* slot : adopted) {
    if (slot->Body == &body) continue;
    // The slot may be static or part of a body higher up; in the second case that body is rebuilt
    // without it.
    UnplaceSlot(*slot);
    PlaceSlot(*slot, &body);
  }
  // PlaceSlot rebuilds for solid colliders, but with triggers or nothing below, this call is what
  // sets the mass properties.
  RebuildBodyShape(body);
  body.Pending = true;
  PendingBodies.push_back(&body);
  // Velocities kept on the component until a body exists are handed over here. They are cleared
  // for kinematic bodies too, so an old value does not turn up when a body is next created.
  if (!owner.IsKinematic()) {
    body.Body->setLinearVelocity(ToBullet(BodyAccess::PendingVelocity(owner)));
    body.Body->setAngularVelocity(ToBullet(BodyAccess::PendingAngularVelocity(owner)));
  }
  BodyAccess::PendingVelocity(owner) = glm::vec3(0.0f);
  BodyAccess::PendingAngularVelocity(owner) = glm::vec3(0.0f);
  body.Signature = detail::PoseSignature(*body.Object);
  // Observers get a body with shape, mass and velocity set, but not yet in Bullet's world; it
  // joins with the next FlushPendingBodies.
  for (BulletBodyObserver* o : std::vector<BulletBodyObserver*>(Observers)) o->BodyCreated(owner, *body.Body);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& owner) {
  BodyState* body = BodyAccess::State(owner);
  if (!body) return;
  // Observers are told first, while the body still exists and has not been taken out of the world,
  // so they can let go of what they attached to it.
  for (BulletBodyObserver* o : std::vector<BulletBodyObserver*>(Observers)) o->BodyDestroying(owner, *body->Body);
  RemoveBodyFromWorld(*body);
  if (body->Pending) PendingBodies.erase(std::remove(PendingBodies.begin(), PendingBodies.end(), body), PendingBodies.end());
  // Cleared before the colliders look for a new body, or OwnerBodyFor would find this one again.
  BodyAccess::State(owner) = nullptr;
  // Its colliders join the nearest body above at once (or become static): a cargo piece
  // whose body is removed rides on as part of the truck.
  std::vector<ColliderSlot*> colliders = body->Children;
  colliders.insert(colliders.end(), body->Triggers.begin(), body->Triggers.end());
  // The lists are emptied by hand, because UnplaceSlot would rebuild the departing body for each
  // solid collider.
  body->Children.clear();
  body->Triggers.clear();
  for (ColliderSlot* slot : colliders) {
    RemoveOwnObject(*slot);
    slot->Body = nullptr;
    slot->ChildIndex = -1;
  }
  for (ColliderSlot* slot : colliders) PlaceSlot(*slot, OwnerBodyFor(*slot->Owner));
  Bodies.erase(std::find_if(Bodies.begin(), Bodies.end(), [body](const auto& b) { return b.get() == body; }));
  RenewSimulationIfEmpty();
}

// Recomputes the colliders' poses after a change in the centre of mass or in the transforms
// between them and the body. The btRigidBody's own transform is not touched here.
void PhysicsWorld::Impl::ReframeBody(BodyState& body) {
  for (ColliderSlot* slot : body.Children)
    slot->Local = detail::ColliderPoseInBody(*slot->Owner, *body.Object, body.Owner->CenterOfMass());
  for (ColliderSlot* slot : body.Triggers) {
    slot->Local = detail::ColliderPoseInBody(*slot->Owner, *body.Object, body.Owner->CenterOfMass());
    slot->Own->setWorldTransform(body.Body->getWorldTransform() * slot->Local);
  }
  RebuildBodyShape(body);
  body.Signature = detail::PoseSignature(*body.Object);
}

void PhysicsWorld::Impl::BodyMotionChanged(BodyState& body) {
  btRigidBody& rb = *body.Body;
  // The pose stays; the body stops.
  const Transform& t = body.Object->GetTransform();
  // The pose is taken from the scene object, and both transforms get it, so that switching to
  // kinematic does not produce a velocity from the difference.
  const btTransform frame = detail::BodyFrame(t.Position(), t.Rotation(), body.Owner->CenterOfMass());
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  body.HasMoveTarget = false;
  // Mass and flags come before Refilter, because addRigidBody reads them when it puts the body
  // back.
  ApplyMassProperties(body);
  Refilter(body);
  if (!body.Owner->IsKinematic()) rb.activate(true);
  body.Signature = detail::PoseSignature(*body.Object);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  if (ColliderAccess::Slot(collider)) return;
  // A collider that yields no shape stays unregistered, with a null slot, and the other calls then
  // pass it by.
  const glm::vec3 scale = glm::abs(collider.Object().GetTransform().LossyScale());
  std::unique_ptr<btCollisionShape> shape(ColliderAccess::CreateShape(collider, scale));
  if (!shape) return;  // the collider said why
  auto slot = std::make_unique<ColliderSlot>();
  slot->Owner = &collider;
  slot->Id = collider.Id();
  slot->Object = &collider.Object();
  slot->Trigger = collider.IsTrigger();
  slot->Shape = std::move(shape);
  ColliderSlot& ref = *slot;
  ColliderAccess::Slot(collider) = &ref;
  Slots.push_back(std::move(slot));
  PlaceSlot(ref, OwnerBodyFor(collider));
}

// Ends the collider's pairs while the slot is still intact, then detaches and frees it. While
// unloading, no exits are queued, whatever the caller asks.
void PhysicsWorld::Impl::RemoveCollider(Collider& collider, bool sendExits) {
  ColliderSlot* slot = ColliderAccess::Slot(collider);
  if (!slot) return;
  ForgetPairs(*slot, sendExits && !Unloading);
  UnplaceSlot(*slot);
  ColliderAccess::Slot(collider) = nullptr;
  Slots.erase(std::find_if(Slots.begin(), Slots.end(), [slot](const auto& s) { return s.get() == slot; }));
  RenewSimulationIfEmpty();
  // Comes last because handlers may add or remove components themselves. Inside a running dispatch
  // the events stay queued, so dispatches do not nest.
  if (!Dispatching && !Queue.empty()) DispatchQueue();
}

// Swaps the shape but keeps the slot, and with it the id that pair keys use, so the collider's
// pairs are not ended here. The new shape is built before anything is taken apart.
void PhysicsWorld::Impl::ColliderReshaped(Collider& collider) {
  ColliderSlot* slot = ColliderAccess::Slot(collider);
  if (!slot) return;
  const glm::vec3 scale = glm::abs(collider.Object().GetTransform().LossyScale());
  std::unique_ptr<btCollisionShape> shape(ColliderAccess::CreateShape(collider, scale));
  if (!shape || slot->Trigger != collider.IsTrigger()) {
    // A collider that turns into a trigger (or back) leaves its pairs as if removed.
    RemoveCollider(collider, true);
    if (shape) AddCollider(collider);
    return;
  }
  // Remembered here because UnplaceSlot clears it. The old shape is replaced only after unplacing,
  // when no collision object or compound refers to it.
  BodyState* body = slot->Body;
  UnplaceSlot(*slot);
  slot->Shape = std::move(shape);
  PlaceSlot(*slot, body);
}

}  // namespace dm
