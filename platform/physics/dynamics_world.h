#pragma once
// Bullet's discrete world, with the per-step passes that visit every body made to visit only
// the ones that can change. A drive's world holds hundreds of sleeping fence panels and posts
// and thousands of fixed colliders; Bullet's own passes touch each of them every step.
// Each pass does exactly what Bullet's does, for the bodies whose result it can change, so a
// step's outcome is the same bit for bit.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace dm::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

  // Every object that is not fixed (bodies, triggers riding them), in the world's order.
  const std::vector<btCollisionObject*>& Movers();

  // Fixed objects awake for the coming step (triggers looking for what sleeps in them), set
  // just before a step and cleared after it: all other fixed objects sleep for good.
  std::vector<btCollisionObject*> AwakeFixed;

  void updateAabbs() override;
  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  // Bullet damps and predicts every dynamic body, asleep or not. A sleeping body at rest
  // keeps its velocities (zero) and the pose it had when it stopped, so it is passed by.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Bullet looks at every collision object for the kinematic bodies among them; those are all
  // on the non-static list.
  void saveKinematicState(btScalar timeStep) override;

 private:
  // In the world's order, which is the order Bullet refreshes bounds and numbers islands in:
  // that order steers the pairs found and the solving.
  std::vector<btCollisionObject*> movers_;
  std::vector<btCollisionObject*> scratch_;
  bool moversStale_ = true;
};

}  // namespace dm::detail
