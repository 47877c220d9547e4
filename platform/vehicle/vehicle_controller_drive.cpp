// The truck's physics step: the driver's input through the drivetrain to the wheels, the
// top-speed limit, the fuel burn and the per-step reports (clutch gauge, seat-belt watch).
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/raycast_chassis.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

constexpr float KmhPerMetrePerSecond = 3.6f;
// The engine's pull fades out over the last stretch below the top speed, so the limit is
// met smoothly instead of by a hard cut.
constexpr float TopSpeedTaperKmh = 1.5f;
// The body is never let run faster than this above the top speed.
constexpr float TopSpeedToleranceKmh = 0.5f;
// Tyre and bearing drag, as a share of the truck's weight, when no wheel is driven or braked.
constexpr float RollingResistance = 0.015f;
constexpr float Gravity = 9.81f;
// Slower than this (m/s, along the ground) a truck whose brakes hold it counts as standing;
// above a step's worth of gravity on the steepest hill it can stand on.
constexpr float RestSpeed = 0.15f;
// Brake input below this is a resting foot, not braking.
constexpr float BrakeDeadZone = 0.02f;
// The seat-belt warning's speed threshold.
constexpr float SeatBeltSpeedKmh = 10.0f;

// Speed in the truck's own plane (m/s): the wheels' last push on the springs shows as a small
// upward velocity between steps (gravity's share of one step), which is no speed at all.
float PlanarSpeed(const glm::vec3& velocity, const glm::vec3& up) {
  return glm::length(velocity - up * glm::dot(velocity, up));
}

}  // namespace

float VehicleController::Speed() const {
  const Rigidbody* body = Body();
  if (!body) return 0.0f;
  return PlanarSpeed(body->Velocity(), Object().GetTransform().Up()) * KmhPerMetrePerSecond;
}

float VehicleController::ForwardSpeed() const {
  const Rigidbody* body = Body();
  if (!body) return 0.0f;
  return glm::dot(body->Velocity(), Object().GetTransform().Forward()) * KmhPerMetrePerSecond;
}

int VehicleController::WheelsOnGround() const { return chassis_->WheelsInContact(); }

float VehicleController::SteerLimitDegrees(float speedKmh) const {
  const float t = HighSpeedSteerSpeed > 0.0f ? std::clamp(std::abs(speedKmh) / HighSpeedSteerSpeed, 0.0f, 1.0f) : 1.0f;
  return MaxSteerAngle + (HighSpeedSteerAngle - MaxSteerAngle) * t;
}

void VehicleController::OnPhysicsStep() {
  const double dt = GetEngine().Time().FixedDeltaTime;
  Rigidbody* body = Body();
  PhysicsWorld* world = PhysicsWorld::For(GetEngine());
  const bool ready = body && world && chassis_->Ensure(*world, *body, Wheels);
  DriveWheels(dt, ForwardSpeed(), ready);
  HoldTopSpeed();
  BurnFuel(dt);
  if (VehicleGameHooks* hooks = GameHooks())
    if (Slider* clutch = hooks->Gauges().Clutch.Get()) clutch->SetValue(ClutchInput());
  WatchSeatBelt();
}

void VehicleController::DriveWheels(double dt, float forwardKmh, bool ready) {
  // Throttle: only a started engine with fuel pulls, never in reverse without leave to, never
  // against the brake, and fading out just below the top speed.
  const int direction = direction_ < 0 && canReverse_ ? -1 : 1;
  float throttle = AcceptsThrottle() ? input_.Throttle : 0.0f;
  if (direction_ < 0 && !canReverse_) throttle = 0.0f;
  if (input_.Brake > BrakeDeadZone) throttle = 0.0f;
  throttle *= std::clamp((topSpeed_ - Speed()) / TopSpeedTaperKmh, 0.0f, 1.0f);

  float drivenRadius = 0.0f;
  int driven = 0, handBraked = 0;
  for (const WheelSettings& w : Wheels) {
    if (w.Driven) {
      drivenRadius += w.Radius;
      ++driven;
    }
    if (w.HandBraked) ++handBraked;
  }
  drivenRadius = driven > 0 ? drivenRadius / float(driven) : 0.4f;
  const float wheelRPM = forwardKmh / KmhPerMetrePerSecond / drivenRadius * 60.0f / glm::two_pi<float>();

  const bool cranking = running_ && !throttleReady_;
  const DrivetrainOutput out = drivetrain_.Step(dt, throttle, wheelRPM, direction, running_ && throttleReady_);
  if (cranking) {
    // The starter turns the engine over, a little faster as it catches.
    const float t = float(std::min(1.0, GetEngine().Time().GameTime - startedAt_));
    drivetrain_.SetEngineRPM(EngineSettings.IdleRPM * (0.25f + 0.25f * t));
  }

  const float target = input_.Steer * SteerLimitDegrees(forwardKmh);
  const float step = SteerRate * float(dt);
  steerAngle_ += std::clamp(target - steerAngle_, -step, step);
  if (!ready) return;

  Rigidbody* body = Body();
  const float weight = body ? body->Mass() * Gravity : 0.0f;
  const int count = std::max(1, int(Wheels.size()));
  float holding = RollingResistance * weight;  // what the wheels resist rolling with now
  if (input_.Brake > BrakeDeadZone) holding += BrakeForce * input_.Brake;
  if (input_.HandBrake) holding += HandBrakeForce;

  for (std::size_t i = 0; i < Wheels.size(); ++i) {
    const WheelSettings& w = Wheels[i];
    const bool handBrake = input_.HandBrake && w.HandBraked;
    // Bullet applies a wheel's brake only while it has no engine force, so braking cuts the
    // engine's pull and its engine braking alike.
    const bool braking = input_.Brake > BrakeDeadZone || handBrake;
    const float engine = w.Driven && !braking ? out.AxleTorque / (float(driven) * w.Radius) : 0.0f;
    float brake = BrakeForce * input_.Brake / float(count);
    if (handBrake) brake += HandBrakeForce / float(std::max(1, handBraked));
    if (engine == 0.0f) brake = std::max(brake, RollingResistance * weight / float(count));
    const float steer = w.Steered ? glm::radians(steerAngle_) : 0.0f;
    chassis_->SetWheel(int(i), engine, brake, steer, dt);
  }
  chassis_->Update(dt, body && throttle == 0.0f && IsHeldAtRest(*body, holding));
}

// Standing still on all wheels where its brakes (or the tyres' rolling drag) would hold it on
// this slope. Such a truck may sleep: awake, the springs and a load on the bed trade tiny
// impulses every step and the two creep a few centimetres a minute.
bool VehicleController::IsHeldAtRest(const Rigidbody& body, float holdingForce) const {
  if (body.IsKinematic() || chassis_->WheelsInContact() < int(Wheels.size())) return false;
  const glm::vec3 up = Object().GetTransform().Up();
  if (PlanarSpeed(body.Velocity(), up) > RestSpeed) return false;
  const float downhill = body.Mass() * Gravity * std::sqrt(std::max(0.0f, 1.0f - up.y * up.y));
  return downhill <= holdingForce;
}

void VehicleController::HoldTopSpeed() {
  Rigidbody* body = Body();
  if (!body || body->IsKinematic()) return;
  const glm::vec3 velocity = body->Velocity();
  const float speed = glm::length(velocity);
  const float limit = (topSpeed_ + TopSpeedToleranceKmh) / KmhPerMetrePerSecond;
  if (speed > limit && speed > 0.0f) body->SetVelocity(velocity * (limit / speed));
}

void VehicleController::WatchSeatBelt() {
  VehicleGameHooks* hooks = GameHooks();
  if (!hooks || StopTruckVol || hooks->SeatBeltOn()) return;
  const float speed = Speed();
  if (speed > SeatBeltSpeedKmh && !hooks->SeatBeltWarningOn())
    hooks->StartSeatBeltWarning();
  else if (speed <= SeatBeltSpeedKmh && hooks->SeatBeltWarningOn())
    hooks->StopSeatBeltWarning();
}

void VehicleController::UpdateWheelVisuals() {
  const Transform& truck = Object().GetTransform();
  const glm::quat rotation = truck.Rotation();
  for (std::size_t i = 0; i < Wheels.size(); ++i) {
    SceneObject* visual = Wheels[i].Visual.Get();
    if (!visual) continue;
    const WheelPose pose = chassis_->Pose(int(i));
    visual->GetTransform().SetPositionAndRotation(truck.TransformPoint(pose.Position), rotation * pose.Rotation);
  }
}

}  // namespace dm
