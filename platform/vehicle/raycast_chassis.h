#pragma once
// Bullet's raycast vehicle on a truck's Rigidbody. Private to the vehicle package.
//
// Each step, before the world steps, the vehicle casts one ray per wheel, pushes the body up
// on its springs and applies the tyre forces as impulses. Running it before the world's
// integration (not as one of Bullet's actions, which run after it) lets gravity and the
// springs cancel within the step, so a truck at rest has no velocity left over to creep by,
// and loose cargo on a standing truck stays put. It holds the body's btRigidBody, so it is
// built when the body joins the world and let go as the body leaves (the physics package
// tells its observers). A kinematic body is not updated: a frozen truck stays where it stands.
// A truck held at rest may sleep like any resting body; the cargo on it then sleeps too,
// which is what keeps a loaded, parked truck perfectly still.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/bullet_access.h"
#include "platform/vehicle/wheel_settings.h"

class btRaycastVehicle;

namespace dm {

struct WheelPose {
  glm::vec3 Position{0.0f};  // wheel centre in the truck object's frame
  glm::quat Rotation{1, 0, 0, 0};
};

class RaycastChassis final : public BulletBodyObserver {
 public:
  RaycastChassis();
  ~RaycastChassis() override;
  RaycastChassis(const RaycastChassis&) = delete;
  RaycastChassis& operator=(const RaycastChassis&) = delete;

  // Builds (or rebuilds, after the body was re-created) the vehicle; false while the body is
  // not simulated. Call once per step before setting the wheels.
  bool Ensure(PhysicsWorld& world, Rigidbody& body, const std::vector<WheelSettings>& wheels);
  void Release();

  // Per step: engine force (N, along the wheel's heading), brake force (N) and steering
  // (radians, positive turns toward the truck's right); then Update.
  void SetWheel(int index, float engineForce, float brakeForce, float steerRadians, double dt);
  // Springs and tyres for one step; call it just before the world steps. `mayRest`: the
  // truck stands held by its brakes, so the body may fall asleep with whatever rests on it
  // (and stays asleep, untouched by the wheels, until something wakes it).
  void Update(double dt, bool mayRest);
  WheelPose Pose(int index) const;
  int WheelsInContact() const;

 private:
  class WheelRaycaster;
  void BodyDestroying(Rigidbody& body, btRigidBody& bullet) override;

  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
  glm::vec3 centerOfMass_{0.0f};
  std::vector<WheelSettings> wheels_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool frozen_ = false;  // kinematic last step
};

}  // namespace dm
