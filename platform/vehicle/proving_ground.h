#pragma once
// A headless test track: an engine on a simulated clock with physics, silent audio (sources
// keep their clocks), an in-memory preference store, and a 1024 x 512 m dirt terrain (a 513 x 257 heightfield, 2 m apart) that is flat
// for z below 300 m, climbs at 25 degrees from z 300 to 360 m and is flat again above. Time
// runs in frames of one physics step each, as fast as the CPU allows.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/clock.h"
#include "platform/vehicle/truck_spec.h"

namespace dm {

class AudioSystem;
class Engine;
class PhysicsWorld;
class PreferenceStore;
class SceneObject;
class VehicleController;

class ProvingGround {
 public:
  static constexpr float SizeX = 1024.0f;
  static constexpr float SizeZ = 512.0f;
  static constexpr float SlopeStartZ = 300.0f;
  static constexpr float SlopeEndZ = 360.0f;
  static constexpr float SlopeDegrees = 25.0f;

  ProvingGround();
  ~ProvingGround();
  ProvingGround(const ProvingGround&) = delete;
  ProvingGround& operator=(const ProvingGround&) = delete;

  Engine& GetEngine() { return *engine_; }
  PhysicsWorld& Physics() { return *physics_; }
  PreferenceStore& Preferences() { return *preferences_; }
  AudioSystem& Audio() { return *audio_; }

  static float GroundHeight(float x, float z);
  // A truck standing on the ground at (x, z), facing `headingDegrees` (0 is +z, 90 is +x),
  // pitched to the ground under it. Driven by DriverInput, not by the player's devices.
  VehicleController& PlaceTruck(const TruckSpec& spec, glm::vec2 xz, float headingDegrees);
  // A loose box resting on the truck's bed, at a point of the bed given in the truck's frame
  // (x across, z along; the height is the bed floor's).
  SceneObject* AddCargoBox(VehicleController& truck, glm::vec2 bedPoint, glm::vec3 size, float mass);

  // Whole physics steps covering `seconds`; `perStep` runs before each (time since the call).
  void Run(double seconds, const std::function<void(double t)>& perStep = {});
  void RunUntil(double maxSeconds, const std::function<bool(double t)>& done);
  double Time() const;  // game seconds since the ground was made
  double StepSeconds() const;

 private:
  void Step();

  SimulatedClock clock_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace dm
