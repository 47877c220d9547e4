// What driving costs headless.
//
//   TenMinutesOfDriving  one iteration is a whole ten simulated minutes of a truck on the test
//                        track's circuit (30 000 physics steps, every component and system of
//                        the frame); it should take under 3 s of wall time
//   TruckInCargoYard     one physics step of the drive scene's reference load: the 257 x 257
//                        yard terrain, the real truck with ten loose boxes on its bed and twenty
//                        more stacked beside it; parked (everything asleep) or driving at 3 m/s
//                        in a circle (the truck and its load awake)
//   CabInstrumentsFrame  one frame of the cab's instruments (three needles, the steering wheel,
//                        two warning lamps) on a running truck: their whole CPU cost per frame
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/cab_instruments.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/vehicle_proving/handling_suite.h"
#include "tools/vehicle_proving/proving_driver.h"
#include "tools/vehicle_proving/proving_ground.h"

namespace {

using namespace dm;

void TenMinutesOfDriving(benchmark::State& state) {
  Log::SetVerbose(false);
  const TruckSpec model = DefaultTruckSpecs()[1];
  for (auto _ : state) {
    state.PauseTiming();
    auto ground = std::make_unique<ProvingGround>();
    VehicleController& truck = PlaceOnCircuit(*ground, model);
    state.ResumeTiming();
    DriveCircuit(*ground, truck, 600.0);
    benchmark::DoNotOptimize(truck.Speed());
    state.PauseTiming();
    ground.reset();
    state.ResumeTiming();
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(600.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TenMinutesOfDriving)->Unit(benchmark::kMillisecond)->Iterations(3);

void CabInstrumentsFrame(benchmark::State& state) {
  Log::SetVerbose(false);
  ProvingGround ground;
  VehicleController& truck = ground.PlaceTruck(DefaultTruckSpecs()[1], {100.0f, 100.0f}, 90.0f);
  truck.StartEngine();
  ground.Run(2.0);
  auto* instruments = truck.Object().GetComponent<CabInstruments>();
  for (auto _ : state) {
    instruments->OnFrame();
    benchmark::DoNotOptimize(instruments->RpmReading());
  }
}
BENCHMARK(CabInstrumentsFrame)->Unit(benchmark::kMicrosecond);

// A 6 m circle round the yard's middle; the ten bed boxes ride along.
struct Yard {
  ProvingGround Ground{ProvingTerrain::CargoYard};
  VehicleController* Truck = nullptr;

  explicit Yard(bool driving) {
    Truck = &Ground.PlaceTruck(DefaultTruckSpecs()[1], {128.0f, 122.0f}, 90.0f);
    // Three rows of three across the bed and one on top in the middle.
    const float middle = ProvingDriver::BedMiddleZ(*Truck);
    const glm::vec3 size{0.45f, 0.45f, 0.45f};
    for (int i = 0; i < 9; ++i)
      Ground.AddCargoBox(*Truck, {-0.6f + 0.6f * float(i % 3), middle - 0.5f + 0.5f * float(i / 3)}, size, 30.0f);
    SceneObject* top = Ground.AddCargoBox(*Truck, {0.0f, middle}, size, 30.0f);
    top->GetTransform().SetPosition(top->GetTransform().Position() + Truck->Object().GetTransform().Up() * 0.47f);
    for (int i = 0; i < 20; ++i) {
      const glm::vec3 at{146.0f + 1.5f * float(i % 5), 0.0f, 118.0f + 1.5f * float((i / 5) % 2)};
      Ground.AddLooseBox(at + glm::vec3(0.0f, 0.55f + 1.01f * float(i / 10), 0.0f), glm::quat(1, 0, 0, 0),
                         {1.0f, 1.0f, 1.0f}, 40.0f);
    }
    if (driving) Truck->StartEngine();
    Ground.Run(4.0);  // settled, and asleep when parked
  }
  void Step(bool driving) {
    if (driving) {
      const ProvingDriver::Pedals p = ProvingDriver::HoldSpeed(*Truck, 3.0f * 3.6f);
      DriverInput input;
      input.Throttle = p.Throttle;
      input.Brake = p.Brake;
      input.Steer = ProvingDriver::CircleSteer(*Truck, {128.0f, 128.0f}, 6.0f);
      Truck->SetInput(input);
    }
    Ground.Run(Ground.StepSeconds());
  }
};

void TruckInCargoYard(benchmark::State& state) {
  Log::SetVerbose(false);
  const bool driving = state.range(0) != 0;
  Yard yard(driving);
  for (auto _ : state) yard.Step(driving);
  state.SetLabel(driving ? "driving at 3 m/s" : "parked");
}
BENCHMARK(TruckInCargoYard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
