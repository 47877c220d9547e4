#include "platform/physics/dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
#include <new>

namespace dm::detail {

namespace {

bool IsFixed(const btCollisionObject* object) {
  return !btRigidBody::upcast(object) && (object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
}

// Bullet's islands number the bodies that are not static or kinematic, in the world's order,
// and mark everything else as in no island. A fixed object keeps that mark from the step it
// was first seen (new objects start in no island), and the other marks Bullet sets on them
// (the solver's companion number, below zero either way, and a whole hit fraction) mean the
// same for a fixed object: so only the movers are visited.
class IslandManager final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* object : static_cast<DynamicsWorld*>(world)->Movers()) {
      if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
      object->setCompanionId(-1);
      object->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    int index = 0;
    for (btCollisionObject* object : static_cast<DynamicsWorld*>(world)->Movers()) {
      if (!object->isStaticOrKinematicObject()) {
        object->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
        object->setCompanionId(-1);
        ++index;
      } else {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
      }
    }
  }
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // Bullet's world owns its island manager and deletes it through its virtual destructor.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager();
  m_ownsIslandManager = true;
}

const std::vector<btCollisionObject*>& DynamicsWorld::Movers() {
  if (moversStale_) {
    moversStale_ = false;
    movers_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (!IsFixed(m_collisionObjects[i])) movers_.push_back(m_collisionObjects[i]);
  }
  return movers_;
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  scratch_.clear();
  for (btCollisionObject* object : Movers())
    if (object->isActive()) scratch_.push_back(object);
  if (!AwakeFixed.empty()) {
    for (btCollisionObject* object : AwakeFixed)
      if (object->isActive() && IsFixed(object)) scratch_.push_back(object);
    std::sort(scratch_.begin(), scratch_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  }
#ifndef NDEBUG
  // The same set Bullet's own pass would take.
  std::size_t awake = 0;
  for (int i = 0; i < m_collisionObjects.size(); ++i)
    if (m_collisionObjects[i]->isActive()) ++awake;
  assert(awake == scratch_.size() && "DynamicsWorld: a fixed object is awake that was not listed in AwakeFixed");
#endif
  for (btCollisionObject* object : scratch_) updateSingleAabb(object);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  moversStale_ = true;
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  moversStale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  moversStale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  moversStale_ = true;
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  moversStale_ = true;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // Asleep and still, damping leaves it still and the prediction is its own pose, which
    // nothing reads before it wakes and is predicted again.
    if (!body->isActive() && body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

}  // namespace dm::detail
