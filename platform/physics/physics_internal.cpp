/*
 * Maps Bullet collision objects back to the colliders and bodies behind them, and turns scene
 * transforms into the poses Bullet needs. The lookups read the Node stored in an object's user
 * pointer and pick the cast from NodeKind. The pose functions share one convention: a body's frame
 * keeps its object's rotation but has its origin at the centre of mass, so BodyFrame adds that
 * offset and ColliderPoseInBody takes it away again.
 */
#include "platform/physics/physics_internal.h"

#include <cstring>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"

namespace dm::detail {

Motion ColliderSlot::GetMotion() const { return Body ? Body->GetMotion() : Motion::Static; }

Motion BodyState::GetMotion() const { return CurrentMotion; }

ColliderSlot* SlotOf(const btCollisionObject* object, int child) {
  const Node* node = NodeOf(object);
  if (!node) return nullptr;
  if (node->NodeKind == Node::Kind::Collider) return const_cast<ColliderSlot*>(static_cast<const ColliderSlot*>(node));
  const auto* body = static_cast<const BodyState*>(node);
  if (body->Children.empty()) return nullptr;
  // Without a compound the body carries its single child's own shape, so whatever index Bullet
  // passes does not name a child.
  if (!body->Compound) return body->Children.front();
  if (child < 0 || child >= int(body->Children.size())) return nullptr;
  return body->Children[std::size_t(child)];
}

BodyState* BodyOfNode(const Node* node) {
  if (!node) return nullptr;
  if (node->NodeKind == Node::Kind::Body) return const_cast<BodyState*>(static_cast<const BodyState*>(node));
  return static_cast<const ColliderSlot*>(node)->Body;
}

Motion MotionOf(const Node* node) {
  const BodyState* body = BodyOfNode(node);
  return body ? body->GetMotion() : Motion::Static;
}

// The node must not be null here, unlike in the neighbouring lookups. The answer is the layer
// stored when the object was last filtered, which can lag behind the scene object's.
int LayerOf(const Node* node) {
  if (node->NodeKind == Node::Kind::Body) return static_cast<const BodyState*>(node)->Layer;
  return static_cast<const ColliderSlot*>(node)->Layer;
}

bool IsTriggerNode(const Node* node) {
  return node && node->NodeKind == Node::Kind::Collider && static_cast<const ColliderSlot*>(node)->Trigger;
}

std::uint64_t PoseSignature(const SceneObject& object) {
  // The raw bits of each level's local values, two floats to a word, each word times its own
  // odd constant and summed: the products are independent (no chain of multiplies), and
  // changing any one value always changes the sum.
  static constexpr std::uint64_t K[6] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                         0xD6E8FEB86659FD93ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull};
  std::uint64_t hash = 0;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    struct {
      glm::vec3 Position;
      glm::quat Rotation;
      glm::vec3 Scale;
    } values{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    // 3 + 4 + 3 floats fill 40 bytes without padding; stray padding bytes would change the hash of
    // an unmoved object.
    static_assert(sizeof values == 40);
    std::uint64_t words[5];
    std::memcpy(words, &values, sizeof words);
    const std::uint64_t level = K[0] * words[0] + K[1] * words[1] + K[2] * words[2] + K[3] * words[3] +
                                K[4] * words[4] + K[5] * o->Handle().Index;
    hash = (hash ^ level) * 0x100000001B3ull + 1;
  }
  return hash;
}

btTransform BodyFrame(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& centerOfMass) {
  return btTransform(ToBullet(rotation), ToBullet(position + rotation * centerOfMass));
}

btTransform ColliderWorldPose(const Collider& collider) {
  const Transform& t = collider.Object().GetTransform();
  const glm::quat rotation = t.Rotation();
  // Shapes are built from positive sizes, so a mirroring scale counts by its magnitude.
  // ShapeOrigin already gets this scale and needs just the rotation.
  const glm::vec3 scale = glm::abs(t.LossyScale());
  const glm::vec3 position = t.TransformPoint(collider.Center()) + rotation * ColliderAccess::ShapeOrigin(collider, scale);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

btTransform ColliderPoseInBody(const Collider& collider, const SceneObject& bodyObject, const glm::vec3& centerOfMass) {
  glm::vec3 position = collider.Center();
  glm::quat rotation(1, 0, 0, 0);
  const SceneObject* o = &collider.Object();
  for (; o && o != &bodyObject; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    // Each level applies scale, rotation, then translation. A centre of (1, 0, 0) under scale 2
    // and position (0, 3, 0), unrotated, becomes (2, 3, 0).
    position = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * position);
    rotation = t.LocalRotation() * rotation;
  }
  if (!o) {
    // Not below the body after all: go through world space.
    const Transform& bt = bodyObject.GetTransform();
    return BodyFrame(bt.Position(), bt.Rotation(), centerOfMass).inverse() * ColliderWorldPose(collider);
  }
  // The walk stops before the body's own transform, and a Bullet frame has no scale, so the body's
  // scale goes in here. The centre of mass is subtracted after it, unscaled, just as BodyFrame
  // adds it.
  position *= bodyObject.GetTransform().LossyScale();
  const glm::vec3 scale = glm::abs(collider.Object().GetTransform().LossyScale());
  position += rotation * ColliderAccess::ShapeOrigin(collider, scale) - centerOfMass;
  return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

void ApplyDamping(btRigidBody& body, const Rigidbody& owner) {
  body.setDamping(DampingFor(owner.Drag()), DampingFor(owner.AngularDrag()));
}

}  // namespace dm::detail
