#pragma once
// Bullet's raycast vehicle on a truck's Rigidbody. Private to the vehicle package.
//
// The vehicle is an action inside the body's world: it casts one ray per wheel each step,
// pushes the body up on its springs and applies the tyre forces. It holds the body's
// btRigidBody, so it is built when the body joins the world and let go as the body leaves
// (the physics package tells its observers). A kinematic body keeps the action out of the
// world: a frozen truck stays exactly where it stands.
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
  bool InContact = false;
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
  bool IsReady() const { return vehicle_ != nullptr; }

  // Per step: engine force (N, along the wheel's heading), brake force (N) and steering
  // (radians, positive turns toward the truck's right).
  void SetWheel(int index, float engineForce, float brakeForce, float steerRadians, double dt);
  WheelPose Pose(int index) const;
  int WheelsInContact() const;
  // Fraction of grip in use at the busiest wheel last step; above 1 the tyres slide.
  float MaxSkid() const;

 private:
  class WheelRaycaster;
  void BodyDestroying(Rigidbody& body, btRigidBody& bullet) override;
  void SyncAction(bool kinematic);

  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
  glm::vec3 centerOfMass_{0.0f};
  std::vector<WheelSettings> wheels_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool actionInWorld_ = false;
};

}  // namespace dm
