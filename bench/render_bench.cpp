// Frame cost of a drive-like scene: a 257x257 heightfield, ~200 props, a truck built of boxes
// and cylinders, a sun with shadows at quality level 3, optionally rain, optionally lamps (the
// truck's eight, then street lamps past the shading budget). The headline time is
// the CPU spent submitting a frame (what the game's own frame budget pays); the counters add
// the time then spent waiting for the GPU (glFinish), draw calls and triangles. Runs on a
// hidden window (its own Xvfb when there is no display): build/bench/render_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/local_lights.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_scene.h"
#include "platform/render/scene_renderer.h"
#include "tests/support/gl_harness.h"
#include "tests/support/render_scenes.h"

namespace {

using namespace dm;
using namespace dm::test;

MeshPtr Terrain() {
  constexpr int Samples = 257;
  constexpr float Spacing = 2.0f;
  std::vector<float> heights;
  for (int z = 0; z < Samples; ++z)
    for (int x = 0; x < Samples; ++x) {
      const float wx = static_cast<float>(x) * Spacing, wz = static_cast<float>(z) * Spacing;
      heights.push_back(6.0f * std::sin(wx * 0.013f) * std::cos(wz * 0.011f) + 2.0f * std::sin(wx * 0.05f + wz * 0.04f));
    }
  MeshPtr mesh = Meshes::Heightfield(heights, Samples, Samples, Spacing);
  for (MeshVertex& v : mesh->Vertices) v.Color = {0.52f, 0.60f, 0.36f, 1};
  return mesh;
}

// A pickup: chassis, cab, bed walls, bumpers, lights, four wheels and mirrors.
SceneObject* BuildTruck(Engine& engine) {
  SceneObject* truck = engine.CreateObject("Truck");
  truck->GetTransform().SetLocalPosition({0, 8, 0});
  const glm::vec4 paint{0.75f, 0.12f, 0.10f, 1}, dark{0.12f, 0.12f, 0.13f, 1}, chrome{0.8f, 0.8f, 0.82f, 1};
  struct Part {
    const char* Name;
    glm::vec3 Size, At;
    glm::vec4 Color;
  };
  const Part parts[] = {
      {"Chassis", {1.9f, 0.35f, 5.2f}, {0, 0.55f, 0}, dark},     {"Cab", {1.9f, 1.0f, 2.0f}, {0, 1.3f, 0.9f}, paint},
      {"Hood", {1.9f, 0.55f, 1.2f}, {0, 1.05f, 2.5f}, paint},    {"Roof", {1.8f, 0.08f, 1.8f}, {0, 1.84f, 0.9f}, paint},
      {"BedFloor", {1.9f, 0.1f, 2.2f}, {0, 0.8f, -1.4f}, dark},  {"BedLeft", {0.08f, 0.5f, 2.2f}, {-0.91f, 1.1f, -1.4f}, paint},
      {"BedRight", {0.08f, 0.5f, 2.2f}, {0.91f, 1.1f, -1.4f}, paint}, {"Tailgate", {1.9f, 0.5f, 0.08f}, {0, 1.1f, -2.5f}, paint},
      {"FrontBumper", {2.0f, 0.2f, 0.15f}, {0, 0.6f, 3.15f}, chrome}, {"RearBumper", {2.0f, 0.2f, 0.15f}, {0, 0.6f, -2.6f}, chrome},
      {"Windscreen", {1.7f, 0.6f, 0.05f}, {0, 1.45f, 1.92f}, {0.3f, 0.4f, 0.5f, 0.6f}},
      {"MirrorLeft", {0.25f, 0.18f, 0.05f}, {-1.1f, 1.5f, 1.7f}, dark}, {"MirrorRight", {0.25f, 0.18f, 0.05f}, {1.1f, 1.5f, 1.7f}, dark},
      {"LampLeft", {0.3f, 0.15f, 0.05f}, {-0.7f, 1.05f, 3.1f}, {1, 1, 0.9f, 1}},
      {"LampRight", {0.3f, 0.15f, 0.05f}, {0.7f, 1.05f, 3.1f}, {1, 1, 0.9f, 1}},
  };
  for (const Part& p : parts) {
    SceneObject* part = AddMesh(engine, p.Name, Meshes::Box(p.Size), p.At, p.Color, truck);
    if (p.Color.a < 1.0f) part->GetComponent<MeshRenderer>()->Surface.Transparent = true;
  }
  const MeshPtr wheel = Meshes::Cylinder(0.42f, 0.3f, 20);
  for (int i = 0; i < 4; ++i) {
    SceneObject* w = AddMesh(engine, "Wheel", wheel, {i % 2 ? 0.95f : -0.95f, 0.42f, i < 2 ? 1.9f : -1.6f}, dark, truck);
    w->GetTransform().SetLocalEulerDegrees({0, 0, 90});
  }
  return truck;
}

// The truck's lamps all lit (two headlights, two tail glows, two brake lamps, two reversing
// lamps), then street lamps along the road.
void AddLamps(Engine& engine, SceneObject& truck, int count) {
  const auto spot = [&](glm::vec3 at, glm::vec3 euler, glm::vec3 color, float intensity, float range, float inner, float outer) {
    SceneObject* o = engine.CreateObject("Lamp", &truck);
    o->GetTransform().SetLocalPosition(at);
    o->GetTransform().SetLocalEulerDegrees(euler);
    auto* light = o->AddComponent<SpotLight>();
    light->Color = color, light->Intensity = intensity, light->Range = range;
    light->InnerAngleDegrees = inner, light->OuterAngleDegrees = outer;
  };
  const auto point = [&](SceneObject* parent, glm::vec3 at, glm::vec3 color, float intensity, float range) {
    SceneObject* o = engine.CreateObject("Lamp", parent);
    o->GetTransform().SetLocalPosition(at);
    auto* light = o->AddComponent<PointLight>();
    light->Color = color, light->Intensity = intensity, light->Range = range;
  };
  int added = 0;
  for (float side : {-1.0f, 1.0f}) {
    if (added++ < count) spot({side * 0.7f, 1.05f, 3.2f}, {4, 0, 0}, {1.0f, 0.96f, 0.88f}, 3.0f, 35.0f, 25.0f, 60.0f);
    if (added++ < count) point(&truck, {side * 0.8f, 0.95f, -2.75f}, {1.0f, 0.08f, 0.05f}, 0.5f, 2.5f);
    if (added++ < count) point(&truck, {side * 0.8f, 1.0f, -2.8f}, {1.0f, 0.06f, 0.04f}, 1.2f, 4.0f);
    if (added++ < count) spot({side * 0.8f, 0.8f, -2.8f}, {15, 180, 0}, {1.0f, 1.0f, 1.0f}, 1.0f, 10.0f, 60.0f, 110.0f);
  }
  for (int i = 0; added < count; ++i, ++added)
    point(nullptr, {(i % 2 ? 7.0f : -7.0f), 13.0f, -40.0f + 12.0f * static_cast<float>(i)}, {1.0f, 0.85f, 0.6f}, 2.0f, 14.0f);
}

struct BenchScene {
  GlHarness Gl;
  SimulatedClock Clock;
  std::unique_ptr<Engine> World = std::make_unique<Engine>(Clock);
  ParticleSimulation Particles{*World};
  SceneRenderer Renderer;

  explicit BenchScene(bool rain, int lamps = 0) {
    std::string error;
    if (!Gl.Open(1280, 720, &error) || !Renderer.Initialize(&error)) {
      std::fprintf(stderr, "render_bench: %s (run under xvfb-run -a)\n", error.c_str());
      std::exit(1);
    }
    QualitySettings::SetQualityLevel(3, true);
    RenderEnvironment::Current() = RenderEnvironment{};
    AddSun(*World, glm::normalize(glm::vec3(0.5f, -0.7f, 0.3f)));
    AddMesh(*World, "Terrain", Terrain(), {0, 0, 0}, {1, 1, 1, 1});
    // Props along and around the road: trees (trunk and crown), rocks, posts, signs.
    const MeshPtr trunk = Meshes::Cylinder(0.25f, 3.0f, 10), crown = Meshes::Sphere(1.6f, 8, 12);
    const MeshPtr rock = Meshes::Sphere(0.9f, 6, 8), post = Meshes::Box({0.15f, 1.2f, 0.15f}), sign = Meshes::Box({1.2f, 0.8f, 0.06f});
    for (int i = 0; i < 200; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const glm::vec3 at{side * (8.0f + static_cast<float>((i * 37) % 40)), 8.0f, -60.0f + static_cast<float>(i) * 1.7f};
      switch (i % 4) {
        case 0:
          AddMesh(*World, "Trunk", trunk, at + glm::vec3(0, 1.5f, 0), {0.4f, 0.3f, 0.2f, 1});
          AddMesh(*World, "Crown", crown, at + glm::vec3(0, 4.0f, 0), {0.25f, 0.45f, 0.2f, 1});
          break;
        case 1: AddMesh(*World, "Rock", rock, at, {0.5f, 0.5f, 0.48f, 1}); break;
        case 2: AddMesh(*World, "Post", post, at + glm::vec3(0, 0.6f, 0), {0.9f, 0.9f, 0.9f, 1}); break;
        default: AddMesh(*World, "Sign", sign, at + glm::vec3(0, 1.8f, 0), {0.9f, 0.7f, 0.1f, 1}); break;
      }
    }
    SceneObject* truck = BuildTruck(*World);
    AddLamps(*World, *truck, lamps);
    Camera* camera = AddCamera(*World, {0, 12.5f, -9.0f}, truck->GetTransform().Position() + glm::vec3(0, 1, 4), 60.0f);
    camera->FarClip = 600.0f;
    if (rain) {
      SceneObject* cloud = World->CreateObject("Rain", camera->GetTransform().Owner().Parent());
      cloud->GetTransform().SetLocalPosition({0, 20, 0});
      cloud->GetTransform().SetLocalEulerDegrees({180, 0, 0});
      Engine::BuildScope scope(*World);
      auto* drops = cloud->AddComponent<ParticleSystem>();
      drops->MaxParticles = 3000;
      drops->EmissionRate = 3000.0f;
      drops->StartLifetime = 1.0f;
      drops->StartSpeed = 18.0f;
      drops->StartSize = 0.02f;
      drops->EndSize = 0.02f;
      drops->ConeAngleDegrees = 3.0f;
      drops->BoxEmitter = {40, 0, 40};
      drops->Streaks = true;
      drops->StartColor = drops->EndColor = {0.8f, 0.85f, 0.9f, 0.35f};
    }
    for (int i = 0; i < 90; ++i) Step();  // particles reach their steady count
  }
  ~BenchScene() {
    World->Shutdown();
  }
  void Step() {
    Clock.Advance(1.0 / 60.0);
    World->RunFrame();
  }
};

void RenderFrame(benchmark::State& state, bool rain, bool measureGpu, int lamps = 0) {
  BenchScene scene(rain, lamps);
  scene.Renderer.SetMeasureGpuWait(measureGpu);
  for (int i = 0; i < 3; ++i) scene.Renderer.Render(*scene.World, scene.Gl.Size());  // uploads, allocations
  double submit = 0.0, wait = 0.0, prepare = 0.0;
  for (auto _ : state) {
    scene.Renderer.Render(*scene.World, scene.Gl.Size());
    submit += scene.Renderer.SubmitMilliseconds();
    wait += scene.Renderer.GpuWaitMilliseconds();
    prepare += scene.Renderer.PrepareMilliseconds();
    state.SetIterationTime(scene.Renderer.SubmitMilliseconds() / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["submit_ms"] = submit / n;
  state.counters["gpu_wait_ms"] = wait / n;
  state.counters["prepare_ms"] = prepare / n;
  state.counters["draw_calls"] = scene.Renderer.DrawCalls();
  state.counters["triangles"] = static_cast<double>(scene.Renderer.Triangles());
  state.counters["shadow_map"] = scene.Renderer.ShadowMapSize();
  state.counters["msaa"] = scene.Renderer.MsaaSamples();
  state.counters["lamps"] = scene.Renderer.LocalLightCount();
}

// CPU submission only: the GPU runs on behind it, as in the game loop.
void BM_DriveSceneSubmit(benchmark::State& state) { RenderFrame(state, false, false); }
// Each frame waits for the GPU too (llvmpipe here: the "GPU" is the CPU's other cores).
void BM_DriveSceneWithGpuWait(benchmark::State& state) { RenderFrame(state, false, true); }
void BM_DriveSceneInRainWithGpuWait(benchmark::State& state) { RenderFrame(state, true, true); }
// With lamps: the truck's eight (a full budget), or more than the budget takes.
void BM_DriveSceneWithLampsSubmit(benchmark::State& state) { RenderFrame(state, false, false, static_cast<int>(state.range(0))); }
void BM_DriveSceneWithLampsAndGpuWait(benchmark::State& state) { RenderFrame(state, false, true, static_cast<int>(state.range(0))); }

// The walk over the scene that precedes drawing, on its own.
void BM_CollectDriveScene(benchmark::State& state) {
  BenchScene scene(false);
  RenderScene collected;
  for (auto _ : state) {
    collected.Collect(*scene.World);
    benchmark::DoNotOptimize(collected.Items.data());
  }
  state.counters["items"] = static_cast<double>(collected.Items.size());
}

// Choosing and packing one camera's lamps, on their own (the renderer does it per camera).
void BM_ChooseLamps(benchmark::State& state) {
  BenchScene scene(false, static_cast<int>(state.range(0)));
  RenderScene collected;
  collected.Collect(*scene.World);
  const Camera& camera = *collected.Cameras.front();
  const glm::mat4 viewProjection = glm::perspective(glm::radians(camera.FieldOfViewDegrees), 16.0f / 9.0f,
                                                    camera.NearClip, camera.FarClip) *
                                   glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *  // the engine looks along +z
                                   glm::inverse(camera.GetTransform().WorldMatrix());
  std::vector<std::size_t> chosen;
  LocalLightUniforms block;
  for (auto _ : state) {
    ChooseLocalLights(collected.Lights, camera.GetTransform().Position(), viewProjection, chosen);
    PackLocalLights(collected.Lights, chosen, 1.0f, block);
    benchmark::DoNotOptimize(block);
  }
  state.counters["lamps"] = static_cast<double>(chosen.size());
}

// Rain's simulation per frame of game time (3000 streaks).
void BM_RainSimulationStep(benchmark::State& state) {
  BenchScene scene(true);
  for (auto _ : state) scene.Particles.Advance(1.0f / 60.0f);
}

BENCHMARK(BM_DriveSceneSubmit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DriveSceneWithGpuWait)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DriveSceneInRainWithGpuWait)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DriveSceneWithLampsSubmit)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DriveSceneWithLampsAndGpuWait)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CollectDriveScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseLamps)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainSimulationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
