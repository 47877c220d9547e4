#pragma once
// The proving ground's driver: holds a lane, a circle and a speed the way a steady human would,
// and tells whether cargo still lies on a truck's bed.
#include <glm/glm.hpp>

namespace dm {

class SceneObject;
class VehicleController;

namespace ProvingDriver {

// A world vector's ground-plane part: (x, z).
inline glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Steering that brings the truck onto the line through `origin` along `direction` (x, z).
float LaneSteer(const VehicleController& truck, glm::vec2 origin, glm::vec2 direction);
// Steering that follows a circle anticlockwise seen from above (+x right, +z up the page).
float CircleSteer(const VehicleController& truck, glm::vec2 centre, float radius);
// Throttle and brake toward a target speed (km/h), the throttle never above maxThrottle.
struct Pedals {
  float Throttle = 0.0f;
  float Brake = 0.0f;
};
Pedals HoldSpeed(const VehicleController& truck, float targetKmh, float maxThrottle = 1.0f);

// The truck's roll, degrees (positive: its right side down).
float RollDegrees(const VehicleController& truck);
// The truck's pitch, degrees (positive: its nose up).
float PitchDegrees(const VehicleController& truck);
// Whether a box still rests on the truck's bed (within its floor, above it, not fallen off).
bool IsOnBed(const VehicleController& truck, const SceneObject& box);
// The top of the bed's floor ("Colliders/BedFloor"), metres up in the truck's frame; 1 m on a
// truck without one.
float BedFloorTop(const VehicleController& truck);
// The middle of the bed along the truck, z in its frame; -1.5 m on a truck without a bed floor.
float BedMiddleZ(const VehicleController& truck);

}  // namespace ProvingDriver
}  // namespace dm
