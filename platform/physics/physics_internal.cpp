#include "platform/physics/physics_internal.h"

#include <cstring>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"

namespace dm::detail {

Motion ColliderSlot::GetMotion() const { return Body ? Body->GetMotion() : Motion::Static; }

Motion BodyState::GetMotion() const { return Owner->IsKinematic() ? Motion::Kinematic : Motion::Dynamic; }

ColliderSlot* SlotOf(const btCollisionObject* object, int child) {
  const Node* node = NodeOf(object);
  if (!node) return nullptr;
  if (node->NodeKind == Node::Kind::Collider) return const_cast<ColliderSlot*>(static_cast<const ColliderSlot*>(node));
  const auto* body = static_cast<const BodyState*>(node);
  if (body->Children.empty()) return nullptr;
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

int LayerOf(const Node* node) {
  if (node->NodeKind == Node::Kind::Body) return static_cast<const BodyState*>(node)->Layer;
  return static_cast<const ColliderSlot*>(node)->Layer;
}

bool IsTriggerNode(const Node* node) {
  return node && node->NodeKind == Node::Kind::Collider && static_cast<const ColliderSlot*>(node)->Trigger;
}

std::uint64_t PoseSignature(const SceneObject& object) {
  // FNV-1a over the raw local values of the chain: exact equality, no maths.
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const float* values, int count) {
    for (int i = 0; i < count; ++i) {
      std::uint32_t bits;
      std::memcpy(&bits, &values[i], sizeof bits);
      hash = (hash ^ bits) * 1099511628211ull;
    }
  };
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    const glm::vec3 p = t.LocalPosition();
    const glm::quat r = t.LocalRotation();
    const glm::vec3 s = t.LocalScale();
    const float values[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
    mix(values, 10);
    hash = (hash ^ o->Handle().Index) * 1099511628211ull;
  }
  return hash;
}

btTransform BodyFrame(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& centerOfMass) {
  return btTransform(ToBullet(rotation), ToBullet(position + rotation * centerOfMass));
}

btTransform ColliderWorldPose(const Collider& collider) {
  const Transform& t = collider.Object().GetTransform();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  const glm::vec3 position = t.TransformPoint(collider.Center()) + rotation * ColliderAccess::ShapeOrigin(collider, scale);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace dm::detail
