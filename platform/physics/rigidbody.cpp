/*
 * Forwards mass, damping, velocity, forces and pose to a Bullet body through state_, which is null
 * while no simulated body exists. Setters store their value first and then, if there is a body,
 * push it on, while reads of velocity and pose come from the live body. Without a body, velocities
 * are kept as pending values, pose comes from the object's transform, and forces are dropped.
 * Bullet places a body's origin at its centre of mass, so pose code converts between that point
 * and the object's origin.
 */
#include "platform/physics/rigidbody.h"

#include <cassert>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Normally gone in OnDisable; a component freed without it must not leave a dangling body.
  if (state_)
    if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // With no world nothing happens here, and the setters go on storing values for later.
  if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN is refused along with zero and negative values.
  if (!(mass > 0.0f)) {
    assert(!"Rigidbody::SetMass: the mass must be positive (kilograms)");
    Log::Error("physics", "rigid body mass must be positive; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (state_) WorldImplOf(*this)->ApplyMassProperties(*state_);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  if (local == centerOfMass_) return;
  if (!state_) {
    centerOfMass_ = local;
    return;
  }
  // The body's frame sits at the centre of mass: move the frame, not the object, and carry the
  // velocity over to the new point of the same moving body.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  btRigidBody& rb = *state_->Body;
  // The pose and the old centre are read before centerOfMass_ changes, because Position()
  // subtracts centerOfMass_ and would otherwise mix the new offset with the old frame.
  const btVector3 oldCenter = rb.getWorldTransform().getOrigin();
  centerOfMass_ = local;
  const btTransform frame = detail::BodyFrame(position, rotation, centerOfMass_);
  // The new centre moves at v + w x r. A body spinning at 2 rad/s about y, with its centre moved 1
  // m along x, gains -2 m/s along z.
  rb.setLinearVelocity(rb.getVelocityInLocalPoint(frame.getOrigin() - oldCenter));
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  WorldImplOf(*this)->ReframeBody(*state_);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
  if (state_) return FromBullet(state_->Body->getWorldTransform().getOrigin());
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * centerOfMass_;
}

glm::vec3 Rigidbody::InertiaTensor() const {
  if (state_) {
    const btVector3 inv = state_->Body->getInvInertiaDiagLocal();
    // Bullet keeps inverse moments, so 0.25 reads back as 4. An inverse of 0 is reported as 0
    // instead of being divided.
    auto invert = [](btScalar v) { return v > 0 ? float(1.0 / v) : 0.0f; };
    return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
  }
  return inertiaOverride_;
}

void Rigidbody::SetInertiaTensor(const glm::vec3& moments) {
  // Negative moments are raised to 0 axis by axis.
  inertiaOverride_ = glm::max(moments, glm::vec3(0.0f));
  if (state_) WorldImplOf(*this)->ApplyMassProperties(*state_);
}

void Rigidbody::SetDrag(float ratePerSecond) {
  // Negative rates become 0, and so does NaN, because 0 is the first argument of max.
  drag_ = std::max(0.0f, ratePerSecond);
  if (state_) detail::ApplyDamping(*state_->Body, *this);
}

void Rigidbody::SetAngularDrag(float ratePerSecond) {
  angularDrag_ = std::max(0.0f, ratePerSecond);
  if (state_) detail::ApplyDamping(*state_->Body, *this);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (state_) WorldImplOf(*this)->ApplyMassProperties(*state_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // The early return matters: a real switch leaves the body at rest, so repeating the current
  // value must not stop it.
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (state_) WorldImplOf(*this)->BodyMotionChanged(*state_);
}

void Rigidbody::SetConstraints(std::uint32_t freezeFlags) {
  // Bits outside FreezeAll are discarded.
  constraints_ = freezeFlags & FreezeAll;
  if (state_) WorldImplOf(*this)->ApplyMassProperties(*state_);
}

glm::vec3 Rigidbody::Velocity() const {
  return state_ ? FromBullet(state_->Body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (!state_) {
    pendingVelocity_ = velocity;
    return;
  }
  // Once a body exists, a kinematic one ignores this call.
  if (kinematic_) return;
  state_->Body->setLinearVelocity(ToBullet(velocity));
  // Bullet does not move a sleeping body, so it has to be woken for the new velocity to show.
  state_->Body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return state_ ? FromBullet(state_->Body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!state_) {
    pendingAngularVelocity_ = velocity;
    return;
  }
  if (kinematic_) return;
  state_->Body->setAngularVelocity(ToBullet(velocity));
  state_->Body->activate(true);
}

glm::vec3 Rigidbody::PointVelocity(const glm::vec3& worldPoint) const {
  // Same rule as for a live body: linear velocity plus spin crossed with the arm from the centre
  // of mass.
  if (!state_) return pendingVelocity_ + glm::cross(pendingAngularVelocity_, worldPoint - WorldCenterOfMass());
  const btRigidBody& rb = *state_->Body;
  return FromBullet(rb.getVelocityInLocalPoint(ToBullet(worldPoint) - rb.getWorldTransform().getOrigin()));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& rb = *state_->Body;
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 4 kg is applied as 12 N.
    // Forces act over the step, while impulses change the velocity at once.
    case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * mass_); break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& rb = *state_->Body;
  // The arm runs from the centre of mass in world axes; a force whose line misses that centre also
  // turns the body.
  const btVector3 arm = ToBullet(worldPoint) - rb.getWorldTransform().getOrigin();
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, arm); break;
    case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& rb = *state_->Body;
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Mass-free: an angular acceleration or velocity change about the given axis.
      const btVector3 change = t * rb.getAngularFactor();
      // The angular factor has already removed the frozen axes. A velocity change is added
      // directly; an acceleration is turned into a torque through the world inertia, so with a
      // moment of 2, a change of 3 rad/s² needs a torque of 6.
      if (mode == ForceMode::VelocityChange)
        rb.setAngularVelocity(rb.getAngularVelocity() + change);
      else
        rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * change);
      break;
    }
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
  AddTorque(Rotation() * localTorque, mode);
}

glm::vec3 Rigidbody::Position() const {
  if (!state_) return GetTransform().Position();
  const btTransform& t = state_->Body->getWorldTransform();
  // Undoes the centre offset: a body origin at (0, 3, 0) with local centre (0, 1, 0) and no
  // rotation puts the object at (0, 2, 0).
  return FromBullet(t.getOrigin()) - FromBullet(t.getRotation()) * centerOfMass_;
}

glm::quat Rigidbody::Rotation() const {
  if (!state_) return GetTransform().Rotation();
  return FromBullet(state_->Body->getWorldTransform().getRotation());
}

void Rigidbody::SetPose(const glm::vec3& position, const glm::quat& rotation) {
  GetTransform().SetPositionAndRotation(position, glm::normalize(rotation));
  if (!state_) return;
  btRigidBody& rb = *state_->Body;
  const btTransform frame = detail::BodyFrame(position, glm::normalize(rotation), centerOfMass_);
  rb.setWorldTransform(frame);
  // Both transforms jump together, so Bullet does not take the teleport for motion from the old
  // place.
  rb.setInterpolationWorldTransform(frame);
  state_->HasMoveTarget = false;
  // Taken after the object has been moved, so that the signature matches the new pose. Any pending
  // move target is dropped as well.
  state_->Signature = detail::PoseSignature(Object());
  rb.activate(true);
  // Refreshes the broadphase bounds now, so queries made before the next step find the body in its
  // new place.
  if (state_->InWorld) WorldImplOf(*this)->World.updateSingleAabb(&rb);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!state_ || !kinematic_) {
    SetPose(position, Rotation());
    return;
  }
  // The first move since the last target fills in the other half from the current pose. A later
  // MoveRotation then keeps this position, and a lone MovePosition holds the rotation.
  if (!state_->HasMoveTarget) state_->TargetRotation = Rotation();
  state_->TargetPosition = position;
  state_->HasMoveTarget = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!state_ || !kinematic_) {
    SetPose(Position(), rotation);
    return;
  }
  if (!state_->HasMoveTarget) state_->TargetPosition = Position();
  state_->TargetRotation = glm::normalize(rotation);
  state_->HasMoveTarget = true;
}

void Rigidbody::SetCanSleep(bool canSleep) {
  if (canSleep == canSleep_) return;
  canSleep_ = canSleep;
  if (state_) WorldImplOf(*this)->ApplyMassProperties(*state_);
}

void Rigidbody::Sleep() {
  if (!state_ || kinematic_ || !canSleep_) return;
  btRigidBody& rb = *state_->Body;
  // Velocities are cleared first so the body does not resume its old motion on waking.
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_) state_->Body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return state_ && !kinematic_ && state_->Body->getActivationState() == ISLAND_SLEEPING;
}

int Rigidbody::ColliderCount() const {
  // Gives 0 without a body, even if the object has colliders.
  return state_ ? int(state_->Children.size() + state_->Triggers.size()) : 0;
}

}  // namespace dm
