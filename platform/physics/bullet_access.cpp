/*
 * Finds the Bullet object behind a physics component and the component behind a Bullet object,
 * through the state the physics world keeps for them, and manages the list of body observers. The
 * lookups give nullptr where there is no such state.
 */
#include "platform/physics/bullet_access.h"

#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace dm {

btDiscreteDynamicsWorld* BulletWorld(PhysicsWorld& world) {
  // Bodies still waiting to join are flushed first, so the caller gets a world that holds them.
  world.Internal().FlushPendingBodies();
  return &world.Internal().World;
}

btRigidBody* BulletBody(const Rigidbody& body) {
  detail::BodyState* state = detail::BodyAccess::State(const_cast<Rigidbody&>(body));
  return state ? state->Body.get() : nullptr;
}

Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex) {
  const detail::ColliderSlot* slot = detail::SlotOf(object, childIndex);
  return slot ? slot->Owner : nullptr;
}

Rigidbody* RigidbodyFromBullet(const btCollisionObject* object) {
  const detail::BodyState* body = detail::BodyOfNode(detail::NodeOf(object));
  return body ? body->Owner : nullptr;
}

void AddBodyObserver(PhysicsWorld& world, BulletBodyObserver& observer) {
  auto& list = world.Internal().Observers;
  // Adding the same observer twice leaves one entry, so it is not told twice.
  if (std::find(list.begin(), list.end(), &observer) == list.end()) list.push_back(&observer);
}

void RemoveBodyObserver(PhysicsWorld& world, BulletBodyObserver& observer) {
  auto& list = world.Internal().Observers;
  list.erase(std::remove(list.begin(), list.end(), &observer), list.end());
}

}  // namespace dm
