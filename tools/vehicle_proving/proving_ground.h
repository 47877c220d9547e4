#pragma once
// A headless test ground: an engine on a simulated clock with physics, silent audio (sources
// keep their clocks), an in-memory preference store made the current one, and dirt terrain:
//
//   TestTrack  1024 x 512 m (a 513 x 257 heightfield, 2 m apart): flat for z below 300 m,
//              climbing at 25 degrees from z 300 to 360 m, flat again above
//   CargoYard  256 x 256 m (257 x 257, 1 m apart): rolling hills around a flat yard 60 m
//              across at the middle, the drive scene's size
//
// Time runs in frames of one physics step each, as fast as the CPU allows.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/clock.h"
#include "platform/vehicle/truck_catalog.h"

namespace dm {

class AudioSystem;
class Engine;
class PhysicsWorld;
class PreferenceStore;
class SceneObject;
class VehicleController;

enum class ProvingTerrain { TestTrack, CargoYard };

class ProvingGround {
 public:
  static constexpr float SizeX = 1024.0f;
  static constexpr float SizeZ = 512.0f;
  static constexpr float SlopeStartZ = 300.0f;
  static constexpr float SlopeEndZ = 360.0f;
  static constexpr float SlopeDegrees = 25.0f;

  explicit ProvingGround(ProvingTerrain terrain = ProvingTerrain::TestTrack);
  ~ProvingGround();
  ProvingGround(const ProvingGround&) = delete;
  ProvingGround& operator=(const ProvingGround&) = delete;

  Engine& GetEngine() { return *engine_; }
  PhysicsWorld& Physics() { return *physics_; }
  PreferenceStore& Preferences() { return *preferences_; }
  AudioSystem& Audio() { return *audio_; }

  float GroundHeight(float x, float z) const;
  // A truck standing on the ground at (x, z), facing `headingDegrees` (0 is +z, 90 is +x),
  // pitched to the ground under it. Driven by DriverInput, not by the player's devices.
  VehicleController& PlaceTruck(const TruckSpec& model, glm::vec2 xz, float headingDegrees);
  // A loose box resting on the truck's bed, at a point of the bed given in the truck's frame
  // (x across, z along; the height is the bed floor's).
  SceneObject* AddCargoBox(VehicleController& truck, glm::vec2 bedPoint, glm::vec3 size, float mass);
  // A loose box tagged "Cargo" at a world position.
  SceneObject* AddLooseBox(const glm::vec3& position, const glm::quat& rotation, glm::vec3 size, float mass);

  // Whole physics steps covering `seconds`; `perStep` runs before each (time since the call).
  void Run(double seconds, const std::function<void(double t)>& perStep = {});
  void RunUntil(double maxSeconds, const std::function<bool(double t)>& done);
  double Time() const;  // game seconds since the ground was made
  double StepSeconds() const;

 private:
  void Step();

  ProvingTerrain terrain_;
  SimulatedClock clock_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace dm
