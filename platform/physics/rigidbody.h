#pragma once
// A simulated body. Its colliders are the colliders on its object and on children that have no
// rigid body of their own (one compound shape). The body lives in the engine's PhysicsWorld
// while the component is enabled in an active hierarchy; a world created later adopts it.
//
// Drag is a linear damping rate per second: every step velocity *= exp(-Drag * dt), so after
// t seconds of free sliding the speed is v0 * exp(-Drag * t) whatever the step length. Over
// 2 s that keeps 90% at 0.05 (coasting), 12% at 1.05 (a firm brake) and 2% at 2 (bogged
// down). AngularDrag follows the same law for the angular velocity.
//
// Pose: the body's pose is its object's world position and rotation. Dynamic bodies write
// their pose to the object after every step; kinematic bodies follow their object (and
// MovePosition / MoveRotation). Switching IsKinematic keeps the pose; both directions leave
// the body at rest.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"

namespace dm {

class PhysicsWorld;
namespace detail {
struct BodyState;
struct BodyAccess;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);  // kg, > 0
  // In the object's frame (rotated, not scaled), metres from the object's origin.
  glm::vec3 CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const glm::vec3& local);
  glm::vec3 WorldCenterOfMass() const;
  // Principal moments about the centre of mass; zero (the default) derives them from the
  // colliders' bounds.
  glm::vec3 InertiaTensor() const;
  void SetInertiaTensor(const glm::vec3& moments);

  static constexpr float DefaultDrag = 0.0f;
  static constexpr float DefaultAngularDrag = 0.05f;
  float Drag() const { return drag_; }
  void SetDrag(float ratePerSecond);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float ratePerSecond);

  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic);
  std::uint32_t Constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t freezeFlags);  // RigidbodyConstraints bits

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const glm::vec3& velocity);
  // Velocity of a world point moving with the body.
  glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

  // The body's pose (its object's world position and rotation as the simulation has it).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Teleports the body and its object (velocity kept).
  void SetPose(const glm::vec3& position, const glm::quat& rotation);
  // Kinematic bodies: the pose to reach by the end of the next step (velocity derived from it).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // A body that may never sleep (a driven vehicle whose forces come from outside the world).
  bool CanSleep() const { return canSleep_; }
  void SetCanSleep(bool canSleep);

  // True while the body is in a world's simulation.
  bool IsSimulated() const { return state_ != nullptr; }
  // Number of colliders in the body's compound (triggers included).
  int ColliderCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::BodyAccess;

  float mass_ = 1.0f;
  glm::vec3 centerOfMass_{0.0f};
  glm::vec3 inertiaOverride_{0.0f};
  float drag_ = DefaultDrag;
  float angularDrag_ = DefaultAngularDrag;
  bool useGravity_ = true;
  bool kinematic_ = false;
  std::uint32_t constraints_ = FreezeNone;
  bool canSleep_ = true;
  // Values set before the body joins a world.
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngularVelocity_{0.0f};
  detail::BodyState* state_ = nullptr;
};

}  // namespace dm
