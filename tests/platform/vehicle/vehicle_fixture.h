/*
 * Gives vehicle tests a proving ground to drive on, a component that answers and counts a truck's
 * hook calls, and a record of the log. A test derives from the fixture, adds hooks before placing
 * the truck that should find them, then runs time through Seconds or Drive and reads the counters.
 */
#pragma once
// The proving ground for tests, and a hooks receiver that records what a truck reports.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_game_hooks.h"
#include "tools/vehicle_proving/proving_ground.h"

namespace dm::test {

class RecordingHooks final : public Component, public VehicleGameHooks {
 public:
  explicit RecordingHooks(VehicleHooksRole role) : role_(role) {}

  VehicleHooksRole HooksRole() const override { return role_; }
  // Empty until a test fills Figures, which means the receiver offers no start figures.
  std::optional<VehicleStartFigures> StartFigures() override { return Figures; }
  VehicleGauges Gauges() override { return GaugeHandles; }
  void OnEngineStarted(VehicleController&) override { ++Started; }
  void OnEngineKilled(VehicleController&) override { ++Killed; }
  bool SeatBeltOn() const override { return BeltFastened; }
  // Reports the flag that the start and stop calls below set, so a truck reads back its own last
  // request unless a test overrides it.
  bool SeatBeltWarningOn() const override { return Checking; }
  void StartSeatBeltWarning() override {
    Checking = true;
    ++WarningsStarted;
  }
  void StopSeatBeltWarning() override {
    Checking = false;
    ++WarningsStopped;
  }
  void OnLowFuel(VehicleController&) override { ++LowFuelReports; }
  // Stores the game time of each hit rather than a count, so tests can also check the spacing
  // between hits.
  void OnHardHit(VehicleController& vehicle) override { HitTimes.push_back(vehicle.GetEngine().Time().GameTime); }

  std::optional<VehicleStartFigures> Figures;
  VehicleGauges GaugeHandles;
  int Started = 0, Killed = 0, LowFuelReports = 0, WarningsStarted = 0, WarningsStopped = 0;
  bool BeltFastened = false, Checking = false;
  std::vector<double> HitTimes;

 private:
  VehicleHooksRole role_;
};

struct VehicleTest : ::testing::Test {
  ProvingGround ground;
  std::vector<std::string> logLines;

  VehicleTest() {
    // The sink holds a pointer to this fixture, so it must not outlive it.
    Log::SetSink([this](Log::Level, std::string_view category, std::string_view message) {
      logLines.push_back("[" + std::string(category) + "] " + std::string(message));
    });
  }
  // Runs before the members are destroyed, so nothing logged while the ground is torn down reaches
  // a dead logLines.
  ~VehicleTest() override { Log::SetSink({}); }

  Engine& GetEngine() { return ground.GetEngine(); }
  // A receiver in the scene, to be found by the next truck.
  RecordingHooks& AddHooks(VehicleHooksRole role, const std::string& name = "Controller") {
    SceneObject* object = GetEngine().CreateObject(name);
    return *object->AddComponent<RecordingHooks>(role);
  }
  // The garage's mid-size truck on flat ground, facing +x.
  VehicleController& Truck(glm::vec2 xz = {100.0f, 100.0f}, float heading = 90.0f) {
    // Index 1 needs a catalogue of at least two trucks.
    return ground.PlaceTruck(DefaultTruckSpecs()[1], xz, heading);
  }
  void Seconds(double seconds) { ground.Run(seconds); }
  void Drive(VehicleController& truck, double seconds, float throttle, float brake = 0.0f, float steer = 0.0f) {
    // The input is set anew on each callback, with fields not named here left at their defaults.
    ground.Run(seconds, [&](double) {
      DriverInput input;
      input.Throttle = throttle;
      input.Brake = brake;
      input.Steer = steer;
      truck.SetInput(input);
    });
  }
  static glm::vec3 Where(const VehicleController& truck) { return truck.Object().GetTransform().Position(); }
};

}  // namespace dm::test
