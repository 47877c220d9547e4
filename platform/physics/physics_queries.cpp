// Ray and overlap queries. Filtering by layer happens per collider (a compound's children may
// sit on different layers); triggers are skipped unless asked for.
#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

using detail::ColliderSlot;
using detail::Node;

namespace {

// Rays longer than this are cut short (Bullet needs finite end points).
constexpr float kLongestRay = 100000.0f;

// The per-collider test behind the queries. It reads the object's current layer, not the one
// stored in the slot, so a layer change counts at once. A static collider has no body and so
// passes the ignore test.
bool Accepts(const ColliderSlot* slot, LayerMask mask, TriggerQuery triggers, const Rigidbody* ignore) {
  if (!slot) return false;
  if (slot->Trigger && triggers == TriggerQuery::Ignore) return false;
  if ((mask & LayerBit(slot->Object->Layer())) == 0) return false;
  if (ignore && slot->Body && slot->Body->Owner == ignore) return false;
  return true;
}

// Replaces Bullet's group and mask test in the broad phase, which would pass triggers by even when
// the caller wants them. Layers wait for Accepts, because one body can hold children on several
// layers and the child is not known yet.
bool OursAndWanted(const btBroadphaseProxy* proxy, TriggerQuery triggers) {
  const Node* node = detail::NodeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!node) return false;
  return triggers == TriggerQuery::Collide || !detail::IsTriggerNode(node);
}

RaycastHit MakeHit(ColliderSlot* slot, const btVector3& from, const btVector3& to, btScalar fraction, const btVector3& normal) {
  RaycastHit hit;
  hit.Point = FromBullet(from.lerp(to, fraction));
  hit.Normal = FromBullet(normal.normalized());
  // The fraction runs from 0 to 1 along the clipped ray: 0.2 on a ray 50 long gives a distance of
  // 10.
  hit.Distance = float((to - from).length() * fraction);
  hit.HitCollider = slot->Owner;
  hit.Object = slot->Object;
  hit.Body = slot->Body ? slot->Body->Owner : nullptr;
  return hit;
}

// Collects hits in one of two modes: the nearest accepted hit, or all of them in the order Bullet
// finds them. The mode decides whether m_closestHitFraction shrinks, and with it how much of the
// ray Bullet goes on searching.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const btVector3& from, const btVector3& to, LayerMask mask, TriggerQuery triggers, const Rigidbody* ignore,
               bool all)
      : from_(from), to_(to), mask_(mask), triggers_(triggers), ignore_(ignore), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return OursAndWanted(proxy, triggers_); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet reports the child's index as the triangle index.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* slot = detail::SlotOf(result.m_collisionObject, child);
    // A refused hit leaves the fraction as it was, so an ignored collider does not hide what lies
    // behind it.
    if (!Accepts(slot, mask_, triggers_, ignore_)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The fraction stays at its starting value here; lowering it would make Bullet drop hits
    // farther along.
    if (all_) {
      hits.push_back(MakeHit(slot, from_, to_, result.m_hitFraction, normal));
      return m_closestHitFraction;
    }
    // Hits need not arrive in order of distance. If one at 0.6 is followed by one at 0.3, the
    // second replaces the first and the search goes on within 0.3; hits holds at most one entry in
    // this mode.
    if (result.m_hitFraction <= m_closestHitFraction) {
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      hits.assign(1, MakeHit(slot, from_, to_, result.m_hitFraction, normal));
    }
    return m_closestHitFraction;
  }

  std::vector<RaycastHit> hits;

 private:
  btVector3 from_, to_;
  LayerMask mask_;
  TriggerQuery triggers_;
  const Rigidbody* ignore_;
  bool all_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& probe, LayerMask mask, TriggerQuery triggers)
      : probe_(probe), mask_(mask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return OursAndWanted(proxy, triggers_); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports close pairs that do not touch yet, with a positive distance. Exactly 0
    // counts as an overlap.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe is recognised by address and the
    // index is taken from the other side.
    const bool firstIsProbe = w0->getCollisionObject() == &probe_;
    ColliderSlot* slot = firstIsProbe ? detail::SlotOf(w1->getCollisionObject(), index1)
                                      : detail::SlotOf(w0->getCollisionObject(), index0);
    // One collider can yield several contact points, so it is listed once, however many there are.
    if (Accepts(slot, mask_, triggers_, nullptr) && std::find(found.begin(), found.end(), slot->Owner) == found.end())
      found.push_back(slot->Owner);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  LayerMask mask_;
  TriggerQuery triggers_;
};

// Tests a temporary object that is not added to the world, so the query leaves no pairs behind.
// The shape belongs to the caller and has to live just until the return.
std::vector<Collider*> Overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                               TriggerQuery triggers) {
  // A body added since the last step may still be waiting outside Bullet's world, where the test
  // would miss it.
  impl.FlushPendingBodies();
  btCollisionWorld& world = impl.World;
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(probe, mask, triggers);
  world.contactTest(&probe, collector);
  return std::move(collector.found);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask layerMask, TriggerQuery triggers, const Rigidbody* ignore) const {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN fails as well as zero and negative values; dividing
  // by the length below needs this.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const btVector3 from = ToBullet(origin);
  // The direction is normalised first, so its length does not affect the reach. An infinite
  // maxDistance becomes 100000.
  const btVector3 to = ToBullet(origin + direction / length * std::min(maxDistance, kLongestRay));
  impl_->FlushPendingBodies();
  RayCollector collector(from, to, layerMask, triggers, ignore, false);
  impl_->World.rayTest(from, to, collector);
  if (collector.hits.empty()) return std::nullopt;
  return collector.hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 LayerMask layerMask, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return {};
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * std::min(maxDistance, kLongestRay));
  impl_->FlushPendingBodies();
  RayCollector collector(from, to, layerMask, triggers, nullptr, true);
  impl_->World.rayTest(from, to, collector);
  // The collector keeps Bullet's order of discovery, so the nearest-first order is made here. Hits
  // at equal distance come in no set order.
  std::sort(collector.hits.begin(), collector.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
  return std::move(collector.hits);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                                   TriggerQuery triggers) const {
  if (!(radius > 0.0f)) return {};
  btSphereShape sphere(radius);
  return Overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, LayerMask layerMask,
                                                TriggerQuery triggers) const {
  if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return {};
  btBoxShape box(ToBullet(halfExtents));
  // Bullet gives a box a collision margin by default; with none, the probe is the plain box with
  // the half extents asked for.
  box.setMargin(0.0f);
  return Overlap(*impl_, box, btTransform(ToBullet(rotation), ToBullet(center)), layerMask, triggers);
}

}  // namespace dm
