#pragma once
// What a truck does to the country and the country to the truck, for the eye and the ear:
// mud thrown from the wheels, water splashing round them in a ford, dust off dry tracks, and
// the sound of what its body meets — a light prop knocked aside, or a hard obstacle that stops
// it (a crash, which the vehicle also counts as a hard hit).
//
// TruckEffects lives on the world; it gives the truck being driven its WheelEffects when it
// first sees it, so every truck the drive spawns gets them without the spawner knowing.
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "drive/world/world_country.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/mesh.h"

namespace dm {
class AudioSource;
class ParticleSystem;
class VehicleController;
}  // namespace dm

namespace dm::World {

// The tag of props that give way (fences, signposts, small stones): knocked, not hit.
inline constexpr const char* LightPropTag = "LightProp";

// Darkened strips pressed into soft ground behind the wheels, in world space: one mesh for
// every wheel (one draw), the oldest strips giving way to new ones.
class TyreTracks final : public Component {
 public:
  static constexpr int MaxStrips = 600;
  static constexpr float StripLength = 0.7f;  // m driven between strips

  void OnCreate() override;
  // The wheel `wheel` is at `ground` (its foot, on the ground) with its axle along `across`.
  void Press(int wheel, glm::vec3 ground, glm::vec3 across, float width);
  // Lifts the wheel: its next press starts a new trail.
  void Lift(int wheel);
  int Strips() const { return strips_; }

 private:
  struct Trail {
    bool Down = false;
    glm::vec3 Last{0.0f}, LastAcross{1.0f, 0.0f, 0.0f};
  };
  std::array<Trail, 4> trails_{};
  int strips_ = 0, next_ = 0;
  MeshPtr mesh_;
};

// Tufts of grass on the open ground round the truck being driven, where the chase camera looks:
// one merged mesh of crossed blades (one draw) for a disc about the truck, made again when the
// truck has gone a third of the way to its edge. None on roads, tracks, mud, sand or water.
class GrassNearby final : public Component {
 public:
  static constexpr float Radius = 30.0f;   // m about the middle of the patch
  static constexpr float Spacing = 1.0f;   // m between tufts, jittered
  const Country* Land = nullptr;

  void OnCreate() override;
  void OnFrame() override;
  int Tufts() const { return tufts_; }
  void GrowAround(glm::vec2 centre);

 private:
  MeshPtr mesh_;
  glm::vec2 centre_{1e9f};
  int tufts_ = 0;
  // What the ground said at each cell lately (the next patch shares two thirds of the last):
  // the foot's height, or no tuft there; a grid wider than a patch, indexed by the cell's
  // coordinates wrapped, each entry saying which cell it holds.
  struct GroundCell {
    std::int32_t X = INT32_MIN, Z = INT32_MIN;
    float FootY = 0.0f;
  };
  static constexpr int GroundGrid = 128;  // > 2 * Radius / Spacing + 1
  std::vector<GroundCell> ground_;
  const Country* groundOf_ = nullptr;
};

class TruckEffects final : public Component {
 public:
  const Country* Land = nullptr;
  void OnCreate() override;
  void OnFrame() override;

 private:
  ComponentHandle<TyreTracks> tracks_;
  ComponentHandle<GrassNearby> grass_;
};

// What the ground under a wheel throws up.
enum class WheelSurface { Grass, Dry, Mud, Water };

class WheelEffects final : public Component {
 public:
  static constexpr float KnockSpeed = 1.5f;  // m/s against a light prop for its knock to sound
  static constexpr double KnockGap = 0.12;   // s between knocks, so a fence line is not a drum roll
  static constexpr double CrashGap = 1.0;    // s: one crash a second, as the hard hits count
  static constexpr float MudSink = 0.08f;    // m the tyres sink into a mud patch

  const Country* Land = nullptr;
  ComponentHandle<TyreTracks> Tracks;

  void OnCreate() override;
  void OnFrame() override;
  void OnContact(const ContactEvent& contact) override;

  // For tests and the developer tools: what was heard and what is being thrown.
  int Knocks() const { return knocks_; }
  int Crashes() const { return crashes_; }
  WheelSurface SurfaceUnder(int wheel) const;
  int LiveParticles() const;

  static WheelSurface SurfaceAt(const Country& land, glm::vec3 wheelBottom);

 private:
  VehicleController* Vehicle() const;
  void Emit(int kind, int side, float rate, glm::vec3 localAt);

  // Mud, water, dust; left and right.
  std::array<std::array<ComponentHandle<ParticleSystem>, 2>, 3> sprays_{};
  ComponentHandle<AudioSource> knock_, crash_;
  std::array<WheelSurface, 4> under_{WheelSurface::Grass, WheelSurface::Grass, WheelSurface::Grass, WheelSurface::Grass};
  double lastKnock_ = -1e9, lastCrash_ = -1e9;
  int knocks_ = 0, crashes_ = 0;
};

}  // namespace dm::World
