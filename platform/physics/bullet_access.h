#pragma once
// Bullet's own objects behind the physics components, for platform packages that build on
// Bullet directly (the raycast vehicle). The game never includes this header.
//
// Rules: the world steps once per fixed step with no substeps; actions added here run inside
// that step. Trigger colliders are collision objects in the SensorTrigger filter group whose
// mask excludes DefaultFilter, so Bullet's default ray and sweep callbacks skip them. Every
// collision object's user pointer belongs to the physics package: use ColliderFromBullet.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace dm {

class Collider;

btDiscreteDynamicsWorld* BulletWorld(PhysicsWorld& world);
// nullptr while the body is not simulated. A newly enabled body joins Bullet's world at the
// next step or query, or when BulletWorld() is asked for, so it comes with all its colliders.
btRigidBody* BulletBody(const Rigidbody& body);
// The collider behind a collision object and, for a compound, its child shape index.
// nullptr for objects the physics package did not create.
Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex = -1);
// The rigid body component behind a Bullet body (nullptr for foreign objects).
Rigidbody* RigidbodyFromBullet(const btCollisionObject* object);

// Told when a component's btRigidBody comes and goes (actions and constraints that hold the
// pointer must let go in BodyDestroying). The body object survives shape and kinematic
// changes; only leaving the world deletes it.
class BulletBodyObserver {
 public:
  virtual ~BulletBodyObserver() = default;
  virtual void BodyCreated(Rigidbody& /*body*/, btRigidBody& /*bullet*/) {}
  virtual void BodyDestroying(Rigidbody& /*body*/, btRigidBody& /*bullet*/) {}
};
void AddBodyObserver(PhysicsWorld& world, BulletBodyObserver& observer);
void RemoveBodyObserver(PhysicsWorld& world, BulletBodyObserver& observer);

// Bullet damps a velocity by (1 - d)^dt each step; d = 1 - e^-rate makes that e^(-rate * dt),
// the drag law of Rigidbody (a rate per second).
inline btScalar DampingFor(float ratePerSecond) { return 1.0f - std::exp(-ratePerSecond); }

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

}  // namespace dm
