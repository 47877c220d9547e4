#pragma once
// A headless engine with the particle simulation and the engine's sky, put in the state the
// time-of-day chooser leaves it in: no time progress, no automatic seasons or weather.
#include <string>

#include "platform/render/particle_simulation.h"
#include "platform/sky/sky_system.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {

struct SkyFixture : EngineFixture {
  ParticleSimulation particles{*engine};
  SkySystem* sky = nullptr;

  SkyFixture() {
    engine->AddSystem(&particles);
    sky = &SkySystem::Instance();
  }
  ~SkyFixture() override {
    engine->Shutdown();
    engine->RemoveSystem(&particles);
  }

  void Freeze() {
    sky->SetTimeProgressMode(TimeProgressMode::None);
    sky->SetAutomaticSeasons(false);
    sky->SetAutomaticWeather(false);
  }
  // The chooser's call: year 2021, day 1, second 0.
  void SetHour(int hour, int minute = 0) { ASSERT_TRUE(sky->SetTime(2021, 1, hour, minute, 0)); }
  void Weather(const std::string& preset) { ASSERT_TRUE(sky->ChangeWeather(preset, 0.0)); }
  bool Logged(const std::string& fragment) const {
    for (const std::string& line : logLines)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
};

}  // namespace dm::test
