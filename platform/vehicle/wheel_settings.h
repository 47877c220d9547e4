#pragma once
// One wheel of a raycast truck: where its suspension hangs on the body and how it behaves.
// Bullet's tuning units are kept where they are per unit of the body's mass (stiffness and
// damping), so one set of numbers suits a light and a heavy truck alike.
#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace dm {

struct WheelSettings {
  glm::vec3 Connection{0.0f};  // the suspension's top, in the truck object's frame (metres)
  float Radius = 0.4f;
  float SuspensionRestLength = 0.35f;
  float MaxSuspensionTravel = 0.22f;   // metres either side of the rest length
  float SuspensionStiffness = 40.0f;   // N per metre of compression, per kg of truck
  float DampingCompression = 2.6f;     // N·s/m per kg
  float DampingRelaxation = 3.6f;
  float FrictionSlip = 1.25f;          // grip: the tyre force limit per newton of load
  float RollInfluence = 0.3f;          // 0 keeps side forces from rolling the body, 1 is real
  // Metres the tyre sinks into soft ground: the ground is met that much nearer the hub, so the
  // drawn tyre goes below the surface (up to half the radius; the game sets it in mud).
  float Sink = 0.0f;
  bool Steered = false;
  bool Driven = true;
  bool HandBraked = false;
  ObjectHandle Visual;  // the object placed, turned and steered to match the wheel
};

}  // namespace dm
