// The cockpit's CPU per frame, in the drive scene "PlayMode" as its file builds it, headless,
// with the truck standing in the yard at Brackenfarm:
//   BM_DriveFrame/0          one whole engine frame with the cab at rest (lights, indicators,
//                            belt, fuel and mirrors off), and the interface laid out for a
//                            1280x720 window as the window does before drawing
//   BM_DriveFrame/1          the same with every indicator going: hazard lights and their tick,
//                            high beams, reverse with its beeper and blinking lamps, the hand
//                            brake held, the belt warning's chime and blink, the low-fuel blink,
//                            both mirrors, the limiter's panel and the large map open
//   BM_CockpitRules/0 and /1 the drive controller's own per-frame rules alone (tick, empty tank,
//                            dashboard), at rest and with everything going
// The difference between the two BM_DriveFrame figures is what the cockpit costs a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/game_controller.h"
#include "ads/ads_scene_types.h"
#include "core/core_scene_types.h"
#include "drive/drive_scene.h"
#include "drive/play_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/input/ui_layout.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace dm;

struct CockpitBench {
  std::filesystem::path folder;
  SimulatedClock clock;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<AudioSystem> audio;
  PlayController* drive = nullptr;

  explicit CockpitBench(bool busy) {
    folder = std::filesystem::temp_directory_path() / ("dm_cockpit_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Platform::SetPersistentDataPath(folder);
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::SetCurrent(prefs.get());
    physics = std::make_unique<PhysicsWorld>(*engine);
    audio = std::make_unique<AudioSystem>(*engine, nullptr);
    prefs->SetString("IsTruckTutorial", "No");
    prefs->SetFloat("Truck0CurrentFuel", 45.0f);
    GameController::StartingLocation = "Brackenfarm";
    GameController::DestinationLocation = "Ironyard";
    GameController::ThisTruckTotalFuel = 45.0f;
    GameController::TruckMaxSpeed = 80.0f;
    RegisterCoreSceneTypes();
    RegisterAdsSceneTypes();
    RegisterPlayModeScene(*engine);
    engine->LoadSceneNow(kPlayModeSceneName);
    Seconds(4.0);
    drive = engine->FindObjectOfType<PlayController>();
    drive->SelectJobCargo(0);
    drive->OnBtnClick("LetsPlay");
    drive->OnBtnClick("EasyMode");
    Seconds(3.0);
    if (busy) {
      drive->OnBtnClick("HazardLight");
      drive->OnBtnClick("Light");
      drive->OnBtnClick("Light");
      drive->OnBtnClick("Reverse");
      drive->OnHandBrakeDown();
      drive->StartSeatBeltWarning();
      drive->Truck()->SetFuelLevel(1.0f);
      for (int i = 0; i < 3; ++i) drive->OnBtnClick("SideMirrors");
      drive->OnBtnClick("SpeedChangeHolder");
      drive->OnBtnClick("MiniMapBig");
    }
    Seconds(1.0);
  }
  ~CockpitBench() {
    engine->Shutdown();
    audio.reset();
    physics.reset();
    engine.reset();
    PreferenceStore::SetCurrent(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine->RunFrame();
  }
  void Seconds(double s) {
    for (int i = 0; i < int(s * 60.0); ++i) Frame();
  }
};

void BM_DriveFrame(benchmark::State& state) {
  CockpitBench bench(state.range(0) != 0);
  UiLayout layout;
  for (auto _ : state) {
    bench.Frame();
    layout.Build(*bench.engine, {1280, 720});
  }
  state.counters["widgets"] = double(layout.Nodes().size());
  state.counters["indicator"] = bench.drive->Truck()->IndicatorMode();
  state.counters["beltWarning"] = bench.drive->IsCheckingSeatBelt ? 1 : 0;
}
BENCHMARK(BM_DriveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CockpitRules(benchmark::State& state) {
  CockpitBench bench(state.range(0) != 0);
  for (auto _ : state) bench.drive->OnFrame();
}
BENCHMARK(BM_CockpitRules)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
