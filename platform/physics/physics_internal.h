#pragma once
// What sits behind each physics component and each Bullet collision object. Private to the
// physics package (and bullet_access.cpp).
//
// Layout: every enabled Rigidbody has a BodyState with one btRigidBody. Its solid colliders
// are one shape: the collider's own shape when there is exactly one and it sits at the body's
// frame, a btCompoundShape otherwise (ChildIndex names the compound child). Trigger colliders
// never join a compound: each has its own collision object (CF_NO_CONTACT_RESPONSE) that
// follows its body, or stands still when static. Static solid colliders have their own
// collision object too. Every collision object's user pointer is a Node.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace dm::detail {

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyState;

struct Node {
  enum class Kind : std::uint8_t { Body, Collider };
  explicit Node(Kind kind) : NodeKind(kind) {}
  Kind NodeKind;
};

struct ColliderSlot : Node {
  ColliderSlot() : Node(Kind::Collider) {}
  Collider* Owner = nullptr;
  std::uint64_t Id = 0;  // the component's run-unique id: pair keys use it
  SceneObject* Object = nullptr;
  BodyState* Body = nullptr;  // nullptr: static
  bool Trigger = false;
  std::unique_ptr<btCollisionShape> Shape;
  std::unique_ptr<btCollisionObject> Own;  // static colliders and all triggers
  int ChildIndex = -1;                     // solid collider on a body: compound child
  btTransform Local = btTransform::getIdentity();  // pose in the body's frame
  std::uint64_t Signature = 0;             // static: the hierarchy's pose when last pushed
  int Layer = 0;                           // layer the collision object was filtered with
  Motion GetMotion() const;
};

struct BodyState : Node {
  BodyState() : Node(Kind::Body) {}
  Rigidbody* Owner = nullptr;
  SceneObject* Object = nullptr;
  std::unique_ptr<btRigidBody> Body;
  std::unique_ptr<btCompoundShape> Compound;
  std::unique_ptr<btCollisionShape> Empty;
  std::vector<ColliderSlot*> Children;  // solid colliders, by compound child index
  std::vector<ColliderSlot*> Triggers;
  int Depth = 0;  // in the hierarchy: parents are written back before their children
  int Layer = 0;
  bool InWorld = false;
  bool Pending = false;  // waits for its colliders: joins Bullet's world before the next step or query
  Motion CurrentMotion = Motion::Dynamic;  // follows Rigidbody::IsKinematic
  std::uint64_t Signature = 0;  // the hierarchy's pose after the last write-back
  float MinExtent = 0.0f;
  // Before the step, for contact relative velocities and sweeps.
  btTransform PreTransform = btTransform::getIdentity();
  btVector3 PreLinear{0, 0, 0};
  btVector3 PreAngular{0, 0, 0};
  bool HasMoveTarget = false;
  glm::vec3 TargetPosition{0.0f};
  glm::quat TargetRotation{1, 0, 0, 0};
  Motion GetMotion() const;
};

inline const Node* NodeOf(const btCollisionObject* object) {
  return object ? static_cast<const Node*>(object->getUserPointer()) : nullptr;
}

// The collider of a collision object (child: the compound child index from a contact or query).
ColliderSlot* SlotOf(const btCollisionObject* object, int child);
Motion MotionOf(const Node* node);
BodyState* BodyOfNode(const Node* node);  // the body a node belongs to, if any
int LayerOf(const Node* node);
bool IsTriggerNode(const Node* node);

// A cheap fingerprint of an object's local poses up to the root: equal fingerprints mean an
// unmoved world pose.
std::uint64_t PoseSignature(const SceneObject& object);

btTransform BodyFrame(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& centerOfMass);
// The world pose of a collider's shape origin.
btTransform ColliderWorldPose(const Collider& collider);
// The same pose in a body's frame (its object's origin moved to the centre of mass), from the
// local transforms between the two objects: no round trip through world space.
btTransform ColliderPoseInBody(const Collider& collider, const SceneObject& bodyObject, const glm::vec3& centerOfMass);
// The body's two drag rates, as Bullet's damping.
void ApplyDamping(btRigidBody& body, const Rigidbody& owner);

// The components' private fields, for the world.
struct ColliderAccess {
  static ColliderSlot*& Slot(Collider& c) { return c.slot_; }
  static btCollisionShape* CreateShape(const Collider& c, const glm::vec3& scale) { return c.CreateShape(scale); }
  static glm::vec3 ShapeOrigin(const Collider& c, const glm::vec3& scale) { return c.ShapeOrigin(scale); }
};

struct BodyAccess {
  static BodyState*& State(Rigidbody& b) { return b.state_; }
  static glm::vec3& PendingVelocity(Rigidbody& b) { return b.pendingVelocity_; }
  static glm::vec3& PendingAngularVelocity(Rigidbody& b) { return b.pendingAngularVelocity_; }
  static glm::vec3 InertiaOverride(const Rigidbody& b) { return b.inertiaOverride_; }
};

// Pairs as the world tracks them, keyed by the two colliders' ids (A < B).
struct PairRecord {
  std::uint64_t A = 0;
  std::uint64_t B = 0;
  ColliderSlot* SlotA = nullptr;
  ColliderSlot* SlotB = nullptr;
  const btCollisionObject* ObjectA = nullptr;  // the collision objects behind the two sides
  const btCollisionObject* ObjectB = nullptr;
  const btPersistentManifold* Manifold = nullptr;  // contacts: this step's manifold
  bool operator<(const PairRecord& o) const { return A != o.A ? A < o.A : B < o.B; }
  bool SameKey(const PairRecord& o) const { return A == o.A && B == o.B; }
};

}  // namespace dm::detail
