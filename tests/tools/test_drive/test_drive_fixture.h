#pragma once
// The test drive loaded in a headless engine with the systems the hosts give every run:
// physics, silent audio, particles, an in-memory preference store. Frames are 1/60 s of
// simulated time.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/quality_settings.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/test_drive/test_drive_controller.h"
#include "tools/test_drive/test_drive_scene.h"
#include "tools/test_drive/test_drive_terrain.h"

namespace dm::test {

class TestDriveFixture : public ::testing::Test {
 protected:
  TestDriveFixture() : preferences_(PreferenceStore::OpenInMemory()) {
    QualitySettings::ResetToDefaults();
    SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
    engine_ = std::make_unique<Engine>(clock_);
    PreferenceStore::Give(*engine_, preferences_.get());
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    audio_ = std::make_unique<AudioSystem>(*engine_, nullptr);
    particles_ = std::make_unique<ParticleSimulation>(*engine_);
    engine_->AddSystem(particles_.get());
    RegisterTestDriveScene(*engine_);
    EXPECT_TRUE(engine_->LoadSceneNow(std::string(kTestDriveSceneName)));
    Frames(1);
  }

  ~TestDriveFixture() override {
    InputState::Current().ReleaseAll();
    engine_->Shutdown();
    engine_->RemoveSystem(particles_.get());
    particles_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    QualitySettings::ResetToDefaults();
    SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(1.0 / 60.0);
      engine_->RunFrame();
    }
  }
  void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }

  // A key as the window host reports it: down for one frame, then up.
  void PressKey(const std::string& key) {
    InputState& input = InputState::Current();
    input.KeysPressed.insert(key);
    input.KeysHeld.insert(key);
    Frames(1);
    input.BeginFrame();
    input.KeysHeld.erase(key);
  }

  Engine& GetEngine() { return *engine_; }
  PhysicsWorld& Physics() { return *physics_; }
  TestDriveController& Controller() { return *engine_->FindObjectOfType<TestDriveController>(); }
  VehicleController& Truck() { return *Controller().TruckController(); }
  const TestDriveTerrain& Terrain() { return *Controller().Terrain; }

  // Throttle (and steering) held from now on, as a test driver; the player's devices let go.
  void Hold(float throttle, float steer = 0.0f) {
    Truck().ReadsPlayerInput = false;
    DriverInput input;
    input.Throttle = throttle;
    input.Steer = steer;
    Truck().SetInput(input);
  }

 private:
  SimulatedClock clock_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<ParticleSimulation> particles_;
};

}  // namespace dm::test
