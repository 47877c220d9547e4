// The drive's costs, in the world with the truck on a road:
//   BM_DriveComponentsFrame   the drive's own per-frame components with a 30-piece load on the
//                             truck (the autopilot's step, the mini-map rig, the exhaust),
//                             the engine and physics aside
//   BM_PhysicsStepWithCargo   one 50 Hz physics step with 30 loose cargo bodies on the truck,
//                             and BM_PhysicsStepBare without them, on the same world;
//                             BM_BulletStepWithCargo is Bullet's own step of that world with the
//                             cargo, without the package round it (poses, triggers, contacts)
//   BM_LongestDelivery        the autopilot driving the longest route (Ironyard to Gullhaven,
//                             3.1 km) start to the destination's yard at 60
//                             frames a second of simulated time; "speedup" is game seconds
//                             per wall second
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/game_controller.h"
#include "drive/cargo_models.h"
#include "drive/drive_scene.h"
#include "drive/mini_map_follower.h"
#include "drive/truck_autopilot.h"
#include "drive/vehicle_exhaust.h"
#include "drive/world/world_builder.h"
#include "drive/world/world_toggles.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace dm;

struct DriveBench {
  SimulatedClock clock;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
  World::CountryPtr country;
  SceneObject* truck = nullptr;
  World::Route route;

  DriveBench(const char* from, const char* to, bool load) {
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::SetCurrent(prefs.get());
    physics = std::make_unique<PhysicsWorld>(*engine);
    audio = std::make_unique<AudioSystem>(*engine, nullptr);
    country = World::LoadCountry();
    World::RegisterWorldResources(*engine, country);
    RegisterPlayModeSceneTypes();
    RegisterTruckResources(*engine, DefaultTruckSpecs(),
                           [](SceneObject& t, const TruckSpec&, int) { DecorateDriveTruck(t); });
    SceneObject* world = engine->Instantiate("GamePlay/Environment");
    SceneObject* group = world->FindDescendant("StartingPoint")->FindChild(from);
    SceneObject* point = group->GetComponent<ToggleStartingPoint>()->GetStartingPoint(true);
    truck = engine->Instantiate(TruckResourcePath(2));
    truck->GetTransform().SetPositionAndRotation(point->GetTransform().Position() + glm::vec3(0, 0.35f, 0),
                                                 point->GetTransform().Rotation());
    if (load) {
      // 30 loose pieces: a crate load of bottles, a layer of apple crates and two gabions.
      SceneObject* holder = truck->FindChild("CargoItems");
      CargoBed bed = FindCargoBed(*truck);
      for (const char* kind : {"MilkBottle", "Apple", "Gabion"}) {
        SceneObject* cargo = BuildCargoKind(*holder, kind, bed);
        cargo->SetActive(true);
        bed.Deck += 0.7f;
      }
    }
    route = *country->Roads().ShortestRoute(from, to);
    for (int i = 0; i < 120; ++i) Frame();  // settle
  }
  ~DriveBench() {
    engine->Shutdown();
    audio.reset();
    physics.reset();
    engine.reset();
    PreferenceStore::SetCurrent(nullptr);
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine->RunFrame();
  }
  TruckAutopilot* Pilot() {
    auto* pilot = truck->AddComponent<TruckAutopilot>();
    const glm::vec3 at = truck->GetTransform().Position();
    pilot->Path.push_back({at.x, at.z});
    for (glm::vec2 p : route.Points) pilot->Path.push_back(p);
    World::CountryPtr held = country;
    pilot->IsSlowGround = [held](glm::vec2 xz) { return held->CoverAt(xz).Mud > 0.3f || held->WaterLevelAt(xz) > held->HeightAt(xz); };
    return pilot;
  }
};

void BM_DriveComponentsFrame(benchmark::State& state) {
  DriveBench bench("Ashby", "Brackenfarm", true);
  GameController::ToughOrEasyMode = "Tough";
  TruckAutopilot* pilot = bench.Pilot();
  SceneObject* rig = bench.engine->CreateObject("MiniMap");
  auto* follower = rig->AddComponent<MiniMapFollower>();
  follower->SetPlayer(bench.truck->Handle());
  auto* exhaust = bench.truck->GetComponent<VehicleExhaust>();
  for (int i = 0; i < 60; ++i) bench.Frame();
  int pieces = 0;
  for (SceneObject* kind : bench.truck->FindChild("CargoItems")->Children())
    if (kind->ActiveSelf()) pieces += int(kind->ChildCount());
  for (auto _ : state) {
    pilot->OnPhysicsStep();
    follower->OnFrame();
    exhaust->OnAfterFrame();
  }
  state.counters["cargoBodies"] = pieces;
}
BENCHMARK(BM_DriveComponentsFrame)->Unit(benchmark::kMicrosecond);

void PhysicsStep(benchmark::State& state, bool load) {
  DriveBench bench("Ashby", "Brackenfarm", load);
  bench.Pilot();
  for (int i = 0; i < 240; ++i) bench.Frame();  // under way
  for (auto _ : state) bench.physics->PhysicsStep(1.0 / 50.0);
  state.counters["bodies"] = bench.physics->Stats().Bodies;
  state.counters["awake"] = bench.physics->Stats().AwakeBodies;
  state.counters["triggerPairs"] = bench.physics->Stats().TriggerPairs;
  state.counters["contactPairs"] = bench.physics->Stats().ContactPairs;
}
void BM_PhysicsStepWithCargo(benchmark::State& state) { PhysicsStep(state, true); }
void BM_BulletStepWithCargo(benchmark::State& state) {
  DriveBench bench("Ashby", "Brackenfarm", true);
  bench.Pilot();
  for (int i = 0; i < 240; ++i) bench.Frame();  // under way
  btDiscreteDynamicsWorld* bullet = BulletWorld(*bench.physics);
  for (auto _ : state) bullet->stepSimulation(btScalar(1.0 / 50.0), 0, btScalar(1.0 / 50.0));
  state.counters["objects"] = bullet->getNumCollisionObjects();
}
BENCHMARK(BM_BulletStepWithCargo)->Unit(benchmark::kMicrosecond);
void BM_PhysicsStepBare(benchmark::State& state) { PhysicsStep(state, false); }
BENCHMARK(BM_PhysicsStepWithCargo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBare)->Unit(benchmark::kMicrosecond);

void BM_LongestDelivery(benchmark::State& state) {
  // One delivery: the world and the truck are made before the clock starts.
  DriveBench bench("Ironyard", "Gullhaven", false);
  TruckAutopilot* pilot = bench.Pilot();
  const double start = bench.engine->Time().GameTime;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto wall = std::chrono::steady_clock::now();
    while (!pilot->Arrived() && bench.engine->Time().GameTime - start < 900.0) bench.Frame();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  const double game = bench.engine->Time().GameTime - start;
  state.counters["gameSeconds"] = game;
  state.counters["speedup"] = game / seconds;
  state.counters["arrived"] = pilot->Arrived() ? 1 : 0;
  state.counters["metres"] = pilot->PathLength();
}
BENCHMARK(BM_LongestDelivery)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
