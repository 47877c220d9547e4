#pragma once
// The proving ground's driver: holds a lane, a circle and a speed the way a steady human would,
// and tells whether cargo still lies on a truck's bed.
#include <glm/glm.hpp>

namespace dm {

class SceneObject;
class VehicleController;

namespace ProvingDriver {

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
// Whether a box still rests on the truck's bed (within its floor, above it, not fallen off).
bool IsOnBed(const VehicleController& truck, const SceneObject& box);

}  // namespace ProvingDriver
}  // namespace dm
