// The sky's per-frame update, SkySystem::Advance, as the engine runs it once per frame. Its
// budget is 0.1 ms (100 us) per frame.
//
//   Clear             time running, clear sky, nothing to follow
//   StormFollowing    a storm with lightning and rain over a truck driving at 20 m/s, the
//                     weather blending between two presets all the time
//   EngineFrame       one whole idle headless engine frame with and without a sky, so the
//                     difference is what the sky adds to a frame through its component
//
// The drops themselves are moved by the renderer's particle simulation, not by the sky, and are
// not timed here.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_SkyAdvance_Clear(benchmark::State& state) {
  dm::SimulatedClock clock;
  dm::Engine engine(clock);
  dm::SkySystem& sky = dm::SkySystem::Instance();
  sky.SetTimeProgressRate(600.0);
  sky.SetAutomaticWeather(false);
  for (auto _ : state) {
    sky.Advance(kFrame);
    benchmark::DoNotOptimize(sky.Environment().SunDirection);
  }
  engine.Shutdown();
}
BENCHMARK(BM_SkyAdvance_Clear);

void BM_SkyAdvance_StormFollowing(benchmark::State& state) {
  dm::SimulatedClock clock;
  dm::Engine engine(clock);
  dm::SkySystem& sky = dm::SkySystem::Instance();
  dm::SceneObject* truck = engine.CreateObject("Truck");
  dm::SceneObject* cameraObject = engine.CreateObject("Camera", truck);
  cameraObject->GetTransform().SetLocalPosition({0, 3, -8});
  auto* camera = cameraObject->AddComponent<dm::Camera>();
  sky.AssignPlayer(truck);
  sky.AssignCamera(camera);
  sky.Start();
  sky.SetTimeProgressRate(600.0);
  sky.SetAutomaticWeather(false);
  int frame = 0;
  for (auto _ : state) {
    // A new change every two seconds keeps the blend running.
    if (frame % 120 == 0) sky.ChangeWeather(frame % 240 == 0 ? "Storm" : "Heavy Rain", 2.0);
    truck->GetTransform().SetPosition(truck->GetTransform().Position() + glm::vec3(0, 0, 20.0 * kFrame));
    sky.Advance(kFrame);
    benchmark::DoNotOptimize(sky.Environment().LightningFlash);
    ++frame;
  }
  engine.Shutdown();
}
BENCHMARK(BM_SkyAdvance_StormFollowing);

void BM_EngineFrame(benchmark::State& state) {
  const bool withSky = state.range(0) != 0;
  dm::SimulatedClock clock;
  dm::Engine engine(clock);
  // A small scene of a hundred objects for the frame to walk.
  for (int i = 0; i < 100; ++i) engine.CreateObject("Prop " + std::to_string(i));
  if (withSky) {
    dm::SkySystem& sky = dm::SkySystem::Instance();
    sky.SetAutomaticWeather(false);
    sky.ChangeWeather("Storm", 0.0);
  }
  for (auto _ : state) {
    clock.Advance(kFrame);
    engine.RunFrame();
  }
  state.SetLabel(withSky ? "with sky" : "without sky");
  engine.Shutdown();
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1);

}  // namespace
