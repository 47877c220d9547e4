// The drive's costs, in the world with the truck on a road:
//   BM_DriveComponentsFrame   the drive's own per-frame components with a 30-piece load on the
//                             truck (the autopilot's step, the mini-map rig, the exhaust),
//                             the engine and physics aside
//   BM_PhysicsStepWithCargo   a 50 Hz physics step while the truck drives on the road with a
//                             Tough load of 30 loose pieces on its bed (the same 30 s of
//                             driving every run), riding with the truck while they rest;
//                             ...PullingAway the 30 s before, from the start yard onto the
//                             road; ...CargoAlwaysLoose with every piece on a body of its own
//                             all the way; BM_PhysicsStepBare the same drive without them; the
//                             Bullet... figures are Bullet's own part of those steps, without
//                             the package round it (poses, triggers, contacts)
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
#include "drive/riding_load.h"
#include "drive/truck_autopilot.h"
#include "drive/vehicle_exhaust.h"
#include "drive/world/world_builder.h"
#include "drive/world/world_toggles.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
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
    for (int i = 0; i < 120; ++i) Frame();  // the truck settles on its wheels before it is loaded
    if (load) {
      // 30 loose pieces: a dairy load of bottle crates two high, two short on top.
      SceneObject* holder = truck->FindChild("CargoItems");
      CargoBed bed = FindCargoBed(*truck);
      for (int layer = 0; layer < 2; ++layer) {
        SceneObject* cargo = BuildCargoKind(*holder, "MilkBottle", bed);
        const std::vector<SceneObject*> pieces = cargo->Children();
        if (layer == 1) {
          pieces[1]->SetActive(false);
          pieces[2]->SetActive(false);
        }
        cargo->SetActive(true);
        for (SceneObject* piece : pieces)
          if (const auto* box = piece->GetComponent<BoxCollider>())
            bed.Deck = std::max(bed.Deck, piece->GetTransform().LocalPosition().y + box->Size().y * 0.5f + 0.01f);
      }
    }
    route = *country->Roads().ShortestRoute(from, to);
    for (int i = 0; i < 120; ++i) Frame();  // and the load on the truck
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
  // One engine frame holding exactly one physics step.
  void StepFrame() {
    const long long before = physics->Stats().Steps;
    while (physics->Stats().Steps == before) {
      clock.Advance(engine->Time().FixedDeltaTime);
      engine->RunFrame();
    }
  }
  // Load pieces still riding on the truck: above its bed floor, within its sides.
  int PiecesOnBed() const {
    const CargoBed bed = FindCargoBed(*truck);
    int count = 0;
    for (SceneObject* kind : truck->FindChild("CargoItems")->Children())
      for (SceneObject* piece : kind->Children()) {
        if (!piece->ActiveInHierarchy()) continue;
        if (bed.Holds(truck->GetTransform().InverseTransformPoint(piece->GetTransform().Position()), 0.1f)) ++count;
      }
    return count;
  }
  // gently: at mud-and-water speed and a light foot, as a driver with a loose load drives.
  TruckAutopilot* Pilot(bool gently = false) {
    auto* pilot = truck->AddComponent<TruckAutopilot>();
    if (gently) pilot->ThrottleLimit = 0.3f;
    const glm::vec3 at = truck->GetTransform().Position();
    pilot->Path.push_back({at.x, at.z});
    for (glm::vec2 p : route.Points) pilot->Path.push_back(p);
    World::CountryPtr held = country;
    pilot->IsSlowGround = [held, gently](glm::vec2 xz) {
      return gently || held->CoverAt(xz).Mud > 0.3f || held->WaterLevelAt(xz) > held->HeightAt(xz);
    };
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
    for (SceneObject* piece : kind->Children()) pieces += piece->ActiveInHierarchy() ? 1 : 0;
  for (auto _ : state) {
    pilot->OnPhysicsStep();
    follower->OnFrame();
    exhaust->OnAfterFrame();
  }
  state.counters["cargoBodies"] = pieces;
}
BENCHMARK(BM_DriveComponentsFrame)->Unit(benchmark::kMicrosecond);

// Each iteration is one engine frame with one physics step in it; only the step is timed.
// A fixed number of iterations drives the same 30 s every run: from the start yard (the pull
// away and the sharp turns out of the yard onto the road) or, after 20 s of that, on the road.
// The load is the Tough mode's: riding with the truck while it rests on the bed, loose again
// when pushed (RidingLoad); or, for what that spares, every piece on a body of its own.
enum class Load { None, Riding, AlwaysLoose };
void DrivingSteps(benchmark::State& state, Load load, bool onTheRoad, bool bulletOnly) {
  DriveBench bench("Ashby", "Brackenfarm", load != Load::None);
  bench.Pilot(true);
  GameController::ToughOrEasyMode = "Tough";
  auto* riding = load == Load::Riding ? bench.truck->AddComponent<RidingLoad>() : nullptr;
  if (onTheRoad)
    for (int i = 0; i < 1000; ++i) bench.StepFrame();
  double ridingSeconds = 0.0;
  for (auto _ : state) {
    bench.StepFrame();
    const PhysicsStepStats& stats = bench.physics->Stats();
    state.SetIterationTime(bulletOnly ? stats.BulletSeconds : stats.StepSeconds);
    if (riding && riding->Riding()) ridingSeconds += bench.engine->Time().FixedDeltaTime;
  }
  const PhysicsStepStats& stats = bench.physics->Stats();
  state.counters["bodies"] = stats.Bodies;
  state.counters["awake"] = stats.AwakeBodies;
  state.counters["contactPairs"] = stats.ContactPairs;
  if (load != Load::None) state.counters["onBed"] = bench.PiecesOnBed();
  if (riding) {
    state.counters["ridingSeconds"] = ridingSeconds;
    state.counters["letGo"] = riding->Lets();
  }
  state.counters["kmh"] = bench.truck->GetComponent<VehicleController>()->ForwardSpeed();
}
void BM_PhysicsStepWithCargo(benchmark::State& state) { DrivingSteps(state, Load::Riding, true, false); }
void BM_BulletStepWithCargo(benchmark::State& state) { DrivingSteps(state, Load::Riding, true, true); }
void BM_PhysicsStepWithCargoPullingAway(benchmark::State& state) { DrivingSteps(state, Load::Riding, false, false); }
void BM_PhysicsStepCargoAlwaysLoose(benchmark::State& state) { DrivingSteps(state, Load::AlwaysLoose, true, false); }
void BM_BulletStepCargoAlwaysLoose(benchmark::State& state) { DrivingSteps(state, Load::AlwaysLoose, true, true); }
void BM_PhysicsStepBare(benchmark::State& state) { DrivingSteps(state, Load::None, true, false); }
constexpr int kDrivingSteps = 1500;
BENCHMARK(BM_BulletStepWithCargo)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepWithCargo)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepWithCargoPullingAway)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepCargoAlwaysLoose)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCargoAlwaysLoose)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBare)->UseManualTime()->Iterations(kDrivingSteps)->Unit(benchmark::kMicrosecond);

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
