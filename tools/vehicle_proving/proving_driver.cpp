/*
 * Turns a truck's transform and forward speed into steering, pedal values and attitude angles, and
 * tests where a box lies relative to the bed. The steering works in the ground plane, with world z
 * held in a vec2's y, and a positive result steers right. Nothing is kept between calls, so a
 * caller has to ask again on each step and apply the result itself.
 */
#include "tools/vehicle_proving/proving_driver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm::ProvingDriver {
namespace {

constexpr float HeadingGain = 2.2f;     // steer per radian of heading error
constexpr float OffsetGain = 0.12f;     // steer per metre off the line
constexpr float LookAhead = 9.0f;       // metres along the circle
constexpr float PursuitGain = 3.0f;
constexpr float SpeedGain = 0.12f;      // throttle per km/h short of the target

// Signed angle from the truck's heading to a world direction, positive to the truck's right.
float AngleTo(const VehicleController& truck, glm::vec2 direction) {
  // Dropping the height and normalising again keeps pitch out of the angle. Facing +z is (0, 1)
  // here, which makes the right-hand vector below (1, 0), or +x.
  const glm::vec2 forward = glm::normalize(Flat(truck.Object().GetTransform().Forward()));
  const glm::vec2 right(forward.y, -forward.x);
  return std::atan2(glm::dot(direction, right), glm::dot(direction, forward));
}

}  // namespace

// Heading error and sideways offset pull against each other, so the truck approaches the line at
// an angle that shrinks as it gets closer. At 5 m right of the line and parallel to it the result
// is -0.6, a left turn; the terms cancel once the nose points 0.6 / 2.2 = 0.27 rad towards the
// line. `direction` must not be zero, since it is normalised.
float LaneSteer(const VehicleController& truck, glm::vec2 origin, glm::vec2 direction) {
  direction = glm::normalize(direction);
  const glm::vec2 position = Flat(truck.Object().GetTransform().Position());
  const glm::vec2 laneRight(direction.y, -direction.x);
  const float offset = glm::dot(position - origin, laneRight);  // positive: right of the line
  return std::clamp(HeadingGain * AngleTo(truck, direction) - OffsetGain * offset, -1.0f, 1.0f);
}

float CircleSteer(const VehicleController& truck, glm::vec2 centre, float radius) {
  const glm::vec2 position = Flat(truck.Object().GetTransform().Position());
  // Dividing an arc length by the radius gives radians: 9 m on a 30 m circle is 0.3 rad ahead. The
  // target lies on the circle even when the truck does not, which draws it back. On that circle
  // and along its tangent, the target is 0.15 rad to the left, giving a steer of -0.45.
  const float angle = std::atan2(position.y - centre.y, position.x - centre.x) + LookAhead / radius;
  const glm::vec2 target = centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
  return std::clamp(PursuitGain * AngleTo(truck, glm::normalize(target - position)), -1.0f, 1.0f);
}

Pedals HoldSpeed(const VehicleController& truck, float targetKmh, float maxThrottle) {
  const float speed = truck.ForwardSpeed();
  Pedals p;
  // The 0.15 is what remains at the target speed, to work against drag. At 5 km/h short this asks
  // for 0.75, and it reaches zero 1.25 km/h above the target.
  p.Throttle = std::clamp(SpeedGain * (targetKmh - speed) + 0.15f, 0.0f, maxThrottle);
  // Between 1.25 and 4 km/h over, the truck coasts, so throttle and brake don't alternate around
  // the target. Braking grows from there: 10 km/h over gives 0.05 * 6 = 0.3.
  if (speed > targetKmh + 4.0f) {
    p.Throttle = 0.0f;
    p.Brake = std::clamp(0.05f * (speed - targetKmh - 4.0f), 0.0f, 1.0f);
  }
  return p;
}

// The height of the unit right vector is the sine of the roll. The clamp stops a rounding error
// just past 1 from making asin return NaN. Results stay within -90 to 90 degrees.
float RollDegrees(const VehicleController& truck) {
  return glm::degrees(std::asin(std::clamp(-truck.Object().GetTransform().Right().y, -1.0f, 1.0f)));
}

float PitchDegrees(const VehicleController& truck) {
  return glm::degrees(std::asin(std::clamp(truck.Object().GetTransform().Forward().y, -1.0f, 1.0f)));
}

// The test runs in the truck's frame, so slopes and roll don't affect it, and it looks at the
// box's centre only, not its corners. The centre may lie 0.1 m past either end of the floor and up
// to 1.5 m above its top. Without a bed floor the answer is false.
bool IsOnBed(const VehicleController& truck, const SceneObject& box) {
  const SceneObject* floor = truck.Object().FindChild("Colliders/BedFloor");
  const BoxCollider* shape = floor ? floor->GetComponent<BoxCollider>() : nullptr;
  if (!shape) return false;
  const glm::vec3 local = truck.Object().GetTransform().InverseTransformPoint(box.GetTransform().Position());
  const glm::vec3 centre = floor->GetTransform().LocalPosition();
  const glm::vec3 half = shape->Size() * 0.5f;
  return std::abs(local.x - centre.x) <= half.x && std::abs(local.z - centre.z) <= half.z + 0.1f &&
         local.y > centre.y + half.y && local.y < centre.y + half.y + 1.5f;
}

float BedFloorTop(const VehicleController& truck) {
  const SceneObject* floor = truck.Object().FindChild("Colliders/BedFloor");
  const BoxCollider* box = floor ? floor->GetComponent<BoxCollider>() : nullptr;
  return box ? floor->GetTransform().LocalPosition().y + box->Size().y * 0.5f : 1.0f;
}

float BedMiddleZ(const VehicleController& truck) {
  const SceneObject* floor = truck.Object().FindChild("Colliders/BedFloor");
  return floor ? floor->GetTransform().LocalPosition().z : -1.5f;
}

}  // namespace dm::ProvingDriver
