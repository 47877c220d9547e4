#include "platform/vehicle/raycast_chassis.h"

#include <algorithm>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/rigidbody.h"

namespace dm {

// The wheels' rays skip the truck's own body (its compound reaches below the hard points at
// the bed's overhang) and, through the physics package's filter groups, every trigger.
class RaycastChassis::WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject& self)
          : ClosestRayResultCallback(a, b), Self(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &Self || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& Self;
    } callback(from, to, self_);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    // Bullet only tests the pointer for null; the wheel pushes on its fixed ground body.
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& self_;
};

RaycastChassis::RaycastChassis() = default;
RaycastChassis::~RaycastChassis() { Release(); }

bool RaycastChassis::Ensure(PhysicsWorld& world, Rigidbody& body, const std::vector<WheelSettings>& wheels) {
  btRigidBody* bullet = BulletBody(body);
  if (!bullet) {
    Release();
    return false;
  }
  if (bullet != body_ || &world != world_ || body.CenterOfMass() != centerOfMass_) {
    Release();
    world_ = &world;
    body_ = bullet;
    centerOfMass_ = body.CenterOfMass();
    wheels_ = wheels;
    AddBodyObserver(world, *this);
    btDiscreteDynamicsWorld* dynamics = BulletWorld(world);
    raycaster_ = std::make_unique<WheelRaycaster>(*dynamics, *bullet);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, bullet, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z: the engine's axes
    for (const WheelSettings& w : wheels_) {
      tuning.m_suspensionStiffness = w.SuspensionStiffness;
      tuning.m_suspensionCompression = w.DampingCompression;
      tuning.m_suspensionDamping = w.DampingRelaxation;
      tuning.m_maxSuspensionTravelCm = w.MaxSuspensionTravel * 100.0f;
      tuning.m_frictionSlip = w.FrictionSlip;
      tuning.m_maxSuspensionForce = 1e7f;  // the springs' own law decides, not a cap
      // Bullet's axle points left so that its forward (normal x axle) is +z.
      btWheelInfo& info = vehicle_->addWheel(ToBullet(w.Connection - centerOfMass_), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), w.SuspensionRestLength, w.Radius, tuning,
                                             w.Steered);
      info.m_rollInfluence = w.RollInfluence;
    }
    vehicle_->resetSuspension();
  }
  for (int i = 0; i < vehicle_->getNumWheels() && i < int(wheels.size()); ++i) {
    const WheelSettings& w = wheels[std::size_t(i)];
    vehicle_->getWheelInfo(i).m_wheelsRadius = w.Radius - std::clamp(w.Sink, 0.0f, 0.5f * w.Radius);
  }
  const bool kinematic = body.IsKinematic();
  if (frozen_ && !kinematic) vehicle_->resetSuspension();
  frozen_ = kinematic;
  return true;
}

void RaycastChassis::Update(double dt, bool mayRest) {
  if (!vehicle_ || frozen_) return;
  const int state = body_->getActivationState();
  if (mayRest) {
    // Let Bullet's sleep timer run; an asleep truck needs no springs.
    if (state == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    if (!body_->isActive()) return;
    // The brakes hold the truck, as static friction would: gravity's pull along the ground
    // is met within the step. (The tyre impulses only ever meet the velocity of the step
    // before, so without this a braked truck on a hill slides a step's worth every step.)
    const btVector3 gravity = BulletWorld(*world_)->getGravity();
    const btVector3 up = body_->getWorldTransform().getBasis().getColumn(1);
    const btVector3 along = gravity - up * gravity.dot(up);
    if (body_->getInvMass() > 0) body_->applyCentralForce(-along / body_->getInvMass());
  } else if (state != DISABLE_DEACTIVATION) {
    // Driving: awake, and never asleep (a sleeping body would ignore the wheels' impulses).
    body_->forceActivationState(DISABLE_DEACTIVATION);
  }
  vehicle_->updateVehicle(btScalar(dt));
}

void RaycastChassis::Release() {
  if (!world_) return;
  RemoveBodyObserver(*world_, *this);
  vehicle_.reset();
  raycaster_.reset();
  frozen_ = false;
  world_ = nullptr;
  body_ = nullptr;
}

void RaycastChassis::BodyDestroying(Rigidbody& /*body*/, btRigidBody& bullet) {
  if (&bullet == body_) Release();
}

void RaycastChassis::SetWheel(int index, float engineForce, float brakeForce, float steerRadians, double dt) {
  if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return;
  vehicle_->applyEngineForce(engineForce, index);
  // Bullet's brake is the largest rolling impulse a wheel may take in one step.
  vehicle_->setBrake(btScalar(std::max(0.0f, brakeForce) * dt), index);
  vehicle_->setSteeringValue(steerRadians, index);
}

WheelPose RaycastChassis::Pose(int index) const {
  WheelPose pose;
  if (index < 0 || index >= int(wheels_.size())) return pose;
  const WheelSettings& w = wheels_[std::size_t(index)];
  float suspension = w.SuspensionRestLength;
  float steering = 0.0f;
  float rotation = 0.0f;
  if (vehicle_) {
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    suspension = float(info.m_raycastInfo.m_suspensionLength);
    steering = float(info.m_steering);
    rotation = float(info.m_rotation);
  }
  pose.Position = w.Connection + glm::vec3(0, -suspension, 0);
  // Rolling forward turns the wheel about +x (its top moves forward).
  pose.Rotation = glm::angleAxis(steering, glm::vec3(0, 1, 0)) * glm::angleAxis(rotation, glm::vec3(1, 0, 0));
  return pose;
}

int RaycastChassis::WheelsInContact() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}


}  // namespace dm
