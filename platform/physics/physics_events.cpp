// Trigger and contact events. After each step the manifolds give this step's overlapping and
// touching collider pairs; sweeps add the triggers a fast body crossed. Sorted by pair key,
// they are compared with the last step's pairs: enter / stay / exit for triggers, a begin for
// contacts. Events are queued with handles and delivered after the step from that queue, so
// callbacks may destroy, deactivate or move anything: an event whose collider has left the
// world by then is skipped, and a collider leaving queues its exits behind the current one.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world_impl.h"

namespace dm {

using detail::BodyState;
using detail::ColliderSlot;
using detail::EventType;
using detail::Motion;
using detail::Node;
using detail::PairRecord;
using detail::PendingEvent;

namespace {

// Solid contacts count from this separation down (Bullet keeps points a little apart too).
constexpr btScalar kContactSlop = 0.001f;

const btCollisionObject& ObjectOf(const ColliderSlot& slot) { return slot.Own ? *slot.Own : *slot.Body->Body; }

PairRecord MakePair(ColliderSlot* a, ColliderSlot* b, const btPersistentManifold* manifold) {
  PairRecord r;
  if (b->Id < a->Id) std::swap(a, b);
  r.A = a->Id;
  r.B = b->Id;
  r.SlotA = a;
  r.SlotB = b;
  r.ObjectA = &ObjectOf(*a);
  r.ObjectB = &ObjectOf(*b);
  r.Manifold = manifold;
  return r;
}

// pairs[0, sortedPrefix) is already in order (carried over from the last step).
void SortUnique(std::vector<PairRecord>& pairs, std::size_t sortedPrefix) {
  const auto middle = pairs.begin() + std::ptrdiff_t(sortedPrefix);
  if (middle == pairs.end()) return;  // nothing scanned: the carried pairs are unique already
  std::sort(middle, pairs.end());
  if (middle != pairs.begin()) std::inplace_merge(pairs.begin(), middle, pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const PairRecord& x, const PairRecord& y) { return x.SameKey(y); }),
              pairs.end());
}

// Neither side can have moved or changed its manifold: asleep, or static.
bool Frozen(const PairRecord& pair) { return !pair.ObjectA->isActive() && !pair.ObjectB->isActive(); }

// Whether any side of the pair (its colliders' objects and their bodies' objects) may listen.
bool StayHeard(const PairRecord& pair) {
  for (const ColliderSlot* slot : {pair.SlotA, pair.SlotB}) {
    if (slot->Object->MayHearTriggerStay()) return true;
    if (slot->Body && slot->Body->Object != slot->Object && slot->Body->Object->MayHearTriggerStay()) return true;
  }
  return false;
}

bool SameBody(const Node* a, const Node* b) {
  const BodyState* ba = detail::BodyOfNode(a);
  return ba && ba == detail::BodyOfNode(b);
}

// The triggers a swept child shape passes through.
class TriggerSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  TriggerSweep(const PhysicsWorld::Impl& impl, ColliderSlot& mover, std::vector<PairRecord>& out)
      : impl_(impl), mover_(mover), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Node* node = detail::NodeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!detail::IsTriggerNode(node)) return false;
    return detail::NodesMayPair(node, mover_.Body, impl_.LayerMatrix);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    if (ColliderSlot* trigger = detail::SlotOf(result.m_hitCollisionObject, -1)) out_.push_back(MakePair(&mover_, trigger, nullptr));
    return m_closestHitFraction;  // keep going: every trigger on the way counts
  }

 private:
  const PhysicsWorld::Impl& impl_;
  ColliderSlot& mover_;
  std::vector<PairRecord>& out_;
};

}  // namespace

namespace detail {

bool NodesMayPair(const Node* a, const Node* b, const std::array<LayerMask, LayerCount>& matrix) {
  const Motion ma = MotionOf(a);
  const Motion mb = MotionOf(b);
  if (ma == Motion::Static && mb == Motion::Static) return false;
  if (SameBody(a, b)) return false;
  const int la = LayerOf(a);
  const int lb = LayerOf(b);
  if (la >= 0 && la < LayerCount && (matrix[std::size_t(la)] & LayerBit(lb)) == 0) return false;
  if (IsTriggerNode(a) || IsTriggerNode(b)) return true;
  return ma == Motion::Dynamic || mb == Motion::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Node* a = NodeOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Node* b = NodeOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) {
    // Objects of other packages: Bullet's own group rule.
    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
  }
  return NodesMayPair(a, b, impl_.LayerMatrix);
}

}  // namespace detail

void PhysicsWorld::Impl::CollectPairs() {
  ScratchTriggers.clear();
  ScratchContacts.clear();
  if (PairObjectsStale) {
    PairObjectsStale = false;
    for (auto* pairs : {&TriggerPairs, &ContactPairs})
      for (PairRecord& p : *pairs) {
        p.ObjectA = &ObjectOf(*p.SlotA);
        p.ObjectB = &ObjectOf(*p.SlotB);
      }
  }
  // Pairs whose sides are all asleep or static stand as they were: Bullet did not touch their
  // manifolds, so they are carried over instead of scanned (a resting pile costs nothing).
  for (const PairRecord& p : TriggerPairs)
    if (Frozen(p)) ScratchTriggers.emplace_back(p).Manifold = nullptr;
  // A pile at rest: when every contact is frozen, nothing is copied unless a manifold below
  // turns out to touch something new.
  bool allContactsFrozen = true;
  for (const PairRecord& p : ContactPairs)
    if (!Frozen(p)) {
      allContactsFrozen = false;
      break;
    }
  if (!allContactsFrozen)
    for (const PairRecord& p : ContactPairs)
      if (Frozen(p)) ScratchContacts.emplace_back(p).Manifold = nullptr;
  const std::size_t carriedTriggers = ScratchTriggers.size();
  const std::size_t carriedContacts = ScratchContacts.size();
  const int count = Dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    const Node* n0 = detail::NodeOf(m->getBody0());
    const Node* n1 = detail::NodeOf(m->getBody1());
    if (!n0 || !n1) continue;
    const bool trigger = detail::IsTriggerNode(n0) || detail::IsTriggerNode(n1);
    const btScalar limit = trigger ? btScalar(0) : kContactSlop;
    int touching = -1;
    for (int j = 0; j < points && touching < 0; ++j)
      if (m->getContactPoint(j).getDistance() <= limit) touching = j;
    if (touching < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(touching);
    ColliderSlot* s0 = detail::SlotOf(m->getBody0(), p.m_index0);
    ColliderSlot* s1 = detail::SlotOf(m->getBody1(), p.m_index1);
    if (!s0 || !s1 || s0 == s1) continue;
    (trigger ? ScratchTriggers : ScratchContacts).push_back(MakePair(s0, s1, m));
  }
  SweepFastBodies(ScratchTriggers);
  SortUnique(ScratchTriggers, carriedTriggers);
  // All asleep and nothing new touching: the contact set is the last one, with no begins.
  ContactsUnchanged = allContactsFrozen && ScratchContacts.empty();
  if (allContactsFrozen && !ContactsUnchanged) {
    // Something new touches after all: carry the frozen ones beside it.
    const std::size_t scanned = ScratchContacts.size();
    for (const PairRecord& p : ContactPairs) ScratchContacts.emplace_back(p).Manifold = nullptr;
    std::rotate(ScratchContacts.begin(), ScratchContacts.begin() + std::ptrdiff_t(scanned), ScratchContacts.end());
    SortUnique(ScratchContacts, ContactPairs.size());
  } else if (!ContactsUnchanged) {
    SortUnique(ScratchContacts, carriedContacts);
  }
}

void PhysicsWorld::Impl::SweepFastBodies(std::vector<PairRecord>& triggers) {
  for (auto& state : Bodies) {
    BodyState& body = *state;
    const btRigidBody& rb = *body.Body;
    if (!rb.isActive() || body.GetMotion() != Motion::Dynamic || body.MinExtent <= 0 || !body.InWorld) continue;
    const btTransform& now = rb.getWorldTransform();
    if ((now.getOrigin() - body.PreTransform.getOrigin()).length() <= 0.5f * body.MinExtent) continue;
    for (ColliderSlot* child : body.Children) {
      if (!child->Shape->isConvex()) continue;
      const btTransform local = body.Compound ? body.Compound->getChildTransform(child->ChildIndex) : btTransform::getIdentity();
      TriggerSweep sweep(*this, *child, triggers);
      World.convexSweepTest(static_cast<const btConvexShape*>(child->Shape.get()), body.PreTransform * local, now * local,
                            sweep, 0);
    }
  }
}

void PhysicsWorld::Impl::DiffAndQueue() {
  ContactPayload.clear();
  // Contacts that began.
  if (!ContactsUnchanged) {
    auto prev = ContactPairs.begin();
    for (const PairRecord& pair : ScratchContacts) {
      while (prev != ContactPairs.end() && *prev < pair) ++prev;
      if (prev == ContactPairs.end() || !prev->SameKey(pair)) QueueContact(pair);
    }
  }
  // Triggers: enters, then stays, then exits (so that leaving one of two overlapping zones
  // has the last word in that step).
  std::vector<const PairRecord*>& stays = ScratchStays;
  std::vector<const PairRecord*>& exits = ScratchExits;
  stays.clear();
  exits.clear();
  {
    auto cur = ScratchTriggers.begin();
    auto prev = TriggerPairs.begin();
    while (cur != ScratchTriggers.end() || prev != TriggerPairs.end()) {
      if (prev == TriggerPairs.end() || (cur != ScratchTriggers.end() && *cur < *prev)) {
        QueuePair(EventType::Enter, *cur++, true);
      } else if (cur == ScratchTriggers.end() || *prev < *cur) {
        exits.push_back(&*prev++);
      } else {
        stays.push_back(&*cur++);
        ++prev;
      }
    }
  }
  for (const PairRecord* p : stays)
    if (StayHeard(*p)) QueuePair(EventType::Stay, *p, true);
  for (const PairRecord* p : exits) QueuePair(EventType::Exit, *p, false);
  TriggerPairs.swap(ScratchTriggers);
  if (!ContactsUnchanged) ContactPairs.swap(ScratchContacts);
  // The records' manifolds are valid during this step only; carried records drop theirs.
}

void PhysicsWorld::Impl::QueuePair(EventType type, const PairRecord& pair, bool requireLive) {
  PendingEvent e;
  e.Type = type;
  e.RequireLive = requireLive;
  e.IdA = pair.A;
  e.IdB = pair.B;
  e.ColliderA = pair.SlotA->Owner->HandleAs<Collider>();
  e.ColliderB = pair.SlotB->Owner->HandleAs<Collider>();
  e.ObjectA = pair.SlotA->Object->Handle();
  e.ObjectB = pair.SlotB->Object->Handle();
  if (pair.SlotA->Body) e.BodyA = pair.SlotA->Body->Object->Handle();
  if (pair.SlotB->Body) e.BodyB = pair.SlotB->Body->Object->Handle();
  Queue.push_back(e);
}

void PhysicsWorld::Impl::QueueContact(const PairRecord& pair) {
  const btPersistentManifold* m = pair.Manifold;
  if (!m) return;
  // Which manifold side is A: the node of body0 is A's own object or A's body.
  const Node* n0 = detail::NodeOf(m->getBody0());
  const bool aIsBody0 = n0 == static_cast<const Node*>(pair.SlotA) || (pair.SlotA->Body && n0 == pair.SlotA->Body);
  auto velocityAt = [](const ColliderSlot* slot, const btVector3& point) {
    const BodyState* body = slot->Body;
    if (!body) return btVector3(0, 0, 0);
    return body->PreLinear + body->PreAngular.cross(point - body->PreTransform.getOrigin());
  };
  ContactEvent a, b;
  btVector3 relative(0, 0, 0);
  int used = 0;
  for (int j = 0; j < m->getNumContacts(); ++j) {
    const btManifoldPoint& p = m->getContactPoint(j);
    if (p.getDistance() > kContactSlop) continue;
    const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
    // normalWorldOnB points from body1 towards body0.
    const btVector3 towardsA = aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    a.Points.push_back({FromBullet(at), FromBullet(towardsA), float(p.getAppliedImpulse())});
    b.Points.push_back({FromBullet(at), FromBullet(-towardsA), float(p.getAppliedImpulse())});
    a.Impulse += float(p.getAppliedImpulse());
    relative += velocityAt(pair.SlotB, at) - velocityAt(pair.SlotA, at);
    ++used;
  }
  if (used == 0) return;
  relative /= btScalar(used);
  b.Impulse = a.Impulse;
  a.RelativeVelocity = FromBullet(relative);   // the other side as seen from A
  b.RelativeVelocity = -a.RelativeVelocity;
  QueuePair(EventType::Contact, pair, true);
  Queue.back().Payload = int(ContactPayload.size());
  ContactPayload.push_back(std::move(a));
  ContactPayload.push_back(std::move(b));
}

void PhysicsWorld::Impl::DispatchQueue() {
  if (Dispatching) return;
  Dispatching = true;
  for (DispatchCursor = 0; DispatchCursor < Queue.size(); ++DispatchCursor) {
    const PendingEvent e = Queue[DispatchCursor];  // a copy: callbacks may append to the queue
    if (!e.Cancelled) Deliver(e);
  }
  Queue.clear();
  DispatchCursor = 0;
  Dispatching = false;
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& e) {
  if (e.RequireLive) {
    // Once one side has heard an event, the other hears it too, whatever the first did. A
    // component's id is never given to another, so what it names is still that collider.
    const auto* a = static_cast<const Collider*>(ResolveComponent(e.ColliderA.Object, e.ColliderA.Id));
    const auto* b = static_cast<const Collider*>(ResolveComponent(e.ColliderB.Object, e.ColliderB.Id));
    if (!a || !b || !a->IsSimulated() || !b->IsSimulated()) return;
  }
  for (int side = 0; side < 2; ++side) {
    SceneObject* self = EngineRef.Resolve(side == 0 ? e.ObjectA : e.ObjectB);
    SceneObject* selfBody = EngineRef.Resolve(side == 0 ? e.BodyA : e.BodyB);
    SceneObject* other = EngineRef.Resolve(side == 0 ? e.ObjectB : e.ObjectA);
    SceneObject* otherBody = EngineRef.Resolve(side == 0 ? e.BodyB : e.BodyA);
    if (!self || !other) return;
    auto send = [&](SceneObject* to) {
      if (!to) return;
      switch (e.Type) {
        case EventType::Enter: to->SendTriggerEnter({other, otherBody}); break;
        case EventType::Stay: to->SendTriggerStay({other, otherBody}); break;
        case EventType::Exit: to->SendTriggerExit({other, otherBody}); break;
        case EventType::Contact: {
          // In place: nothing adds to the payloads while the queue is dispatched.
          ContactEvent& event = ContactPayload[std::size_t(e.Payload + side)];
          event.Other = other;
          event.OtherBody = otherBody;
          to->SendContact(event);
          break;
        }
      }
    };
    send(self);
    if (selfBody != self) send(selfBody);
  }
}

bool PhysicsWorld::Impl::CancelPendingEnter(const PairRecord& pair) {
  const std::size_t from = Dispatching ? DispatchCursor + 1 : 0;
  for (std::size_t i = from; i < Queue.size(); ++i) {
    PendingEvent& e = Queue[i];
    if (e.Type == EventType::Enter && !e.Cancelled && e.IdA == pair.A && e.IdB == pair.B) {
      e.Cancelled = true;
      return true;
    }
  }
  return false;
}

void PhysicsWorld::Impl::ForgetPairs(const ColliderSlot& slot, bool sendExits) {
  auto involves = [&slot](const PairRecord& p) { return p.SlotA == &slot || p.SlotB == &slot; };
  if (sendExits)
    for (const PairRecord& p : TriggerPairs)
      if (involves(p) && !CancelPendingEnter(p)) QueuePair(EventType::Exit, p, false);
  TriggerPairs.erase(std::remove_if(TriggerPairs.begin(), TriggerPairs.end(), involves), TriggerPairs.end());
  ContactPairs.erase(std::remove_if(ContactPairs.begin(), ContactPairs.end(), involves), ContactPairs.end());
}

}  // namespace dm
