// The cost of a drive's world: working out the country (heights, roads, rivers) from its
// description, and instantiating "GamePlay/Environment" (meshes, colliders, props) into an
// engine with physics. The sum is what the drive's loading screen waits for.
#include <benchmark/benchmark.h>

#include "drive/world/world_builder.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"

namespace {

void BM_CountryFromDescription(benchmark::State& state) {
  const auto description = dm::World::LoadDefault(nullptr);
  for (auto _ : state) {
    dm::World::Country country(*description);
    benchmark::DoNotOptimize(country.Heights().data());
  }
}
BENCHMARK(BM_CountryFromDescription)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstantiateEnvironment(benchmark::State& state) {
  const dm::World::CountryPtr country = dm::World::LoadCountry();
  dm::SimulatedClock clock;
  dm::Engine engine(clock);
  dm::PhysicsWorld physics(engine);
  dm::World::RegisterWorldResources(engine, country);
  std::size_t objects = 0;
  for (auto _ : state) {
    dm::SceneObject* environment = engine.Instantiate("GamePlay/Environment");
    engine.RunFrame();  // creation and the colliders entering the physics world
    state.PauseTiming();
    objects = engine.LiveObjectCount();
    engine.Destroy(environment);
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_InstantiateEnvironment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_WholeWorldBuild(benchmark::State& state) {
  for (auto _ : state) {
    dm::SimulatedClock clock;
    dm::Engine engine(clock);
    dm::PhysicsWorld physics(engine);
    const dm::World::CountryPtr country = dm::World::LoadCountry();
    dm::World::RegisterWorldResources(engine, country);
    engine.Instantiate("GamePlay/Environment");
    engine.RunFrame();
    state.PauseTiming();
    engine.Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WholeWorldBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
