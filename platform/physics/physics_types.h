#pragma once
// Values shared by the physics components and queries. No Bullet types here: the game
// includes these headers and stays portable.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

namespace dm {

class Collider;
class Rigidbody;
class SceneObject;

// One bit per object layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
inline constexpr int LayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < LayerCount ? (1u << layer) : 0u; }

enum class ForceMode {
  Force,           // N, scaled by the step (continuous push)
  Impulse,         // N·s, applied at once
  Acceleration,    // m/s², mass ignored, scaled by the step
  VelocityChange,  // m/s, mass ignored, applied at once
};

// Axes a body may not move or turn along (world axes for position, world axes for rotation).
enum RigidbodyConstraints : std::uint32_t {
  FreezeNone = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Distance = 0.0f;
  Collider* HitCollider = nullptr;
  SceneObject* Object = nullptr;  // the object that owns the collider
  Rigidbody* Body = nullptr;      // the rigid body the collider belongs to, if any
};

inline constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace dm
