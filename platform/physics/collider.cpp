#include "platform/physics/collider.h"

#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

Collider::~Collider() {
  if (slot_)
    if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld::Impl* world = WorldImplOf(*this)) world->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
  PhysicsWorld::Impl* world = WorldImplOf(*this);
  if (!world) return;
  if (slot_)
    world->ColliderReshaped(*this);
  else if (IsCreated() && IsActiveAndEnabled())
    world->AddCollider(*this);  // a shape that could not be made before may be complete now
}

void Collider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = std::max(0.0f, friction);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return slot_ && slot_->Body ? slot_->Body->Owner : nullptr; }

namespace {
// The world box of a collider: its own object when it stands alone, else its child shape in
// the compound of its body.
void WorldBounds(const auto& slot, btVector3& mn, btVector3& mx) {
  if (slot.Own)
    slot.Own->getCollisionShape()->getAabb(slot.Own->getWorldTransform(), mn, mx);
  else
    slot.Shape->getAabb(slot.Body->Body->getWorldTransform() * slot.Local, mn, mx);
}
}  // namespace

glm::vec3 Collider::BoundsMin() const {
  if (!slot_) return glm::vec3(0.0f);
  btVector3 mn, mx;
  WorldBounds(*slot_, mn, mx);
  return FromBullet(mn);
}

glm::vec3 Collider::BoundsMax() const {
  if (!slot_) return glm::vec3(0.0f);
  btVector3 mn, mx;
  WorldBounds(*slot_, mn, mx);
  return FromBullet(mx);
}

}  // namespace dm
