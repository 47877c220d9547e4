#pragma once
// Bullet's discrete world, with the per-step passes that visit every body made to visit only
// the ones that can change. A drive's world holds hundreds of sleeping fence panels and posts
// and thousands of fixed colliders; Bullet's own passes touch each of them every step.
// Each pass does exactly what Bullet's does, for the bodies whose result it can change, so a
// step's outcome is the same bit for bit.
#include <btBulletDynamicsCommon.h>

namespace dm::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Bullet damps and predicts every dynamic body, asleep or not. A sleeping body at rest
  // keeps its velocities (zero) and the pose it had when it stopped, so it is passed by.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Bullet looks at every collision object for the kinematic bodies among them; those are all
  // on the non-static list.
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace dm::detail
