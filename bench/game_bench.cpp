// GameController's file operations beside the bare system calls they stand on, and the cost
// of the headless loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/save_bench_support.h"
#include "core/game_controller.h"
#include "core/save_file.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/prefs/preference_store.h"
#include "startup/startup_scenes.h"

namespace dm::bench {
namespace {

// A running game on the bench folder: preferences, engine and the controller.
struct GameWorld {
  SaveBenchFolder folder;
  std::unique_ptr<PreferenceStore> prefs;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;
  GameController* game = nullptr;

  // Without a controller the folder is a fresh install: no save file, no preferences.
  explicit GameWorld(bool withController = true) {
    Platform::SetPersistentDataPath(folder.Folder());
    prefs = PreferenceStore::Open(folder.Folder(), nullptr);
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    if (withController) {
      std::filesystem::rename(folder.File(), GameController::SavePath());
      game = GameController::Instance();
    } else {
      std::filesystem::remove(folder.File());
    }
  }
  ~GameWorld() {
    engine.reset();
  }
};

void BM_GetTotalCash(benchmark::State& state) {
  GameWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(world.game->GetTotalCash());
}
BENCHMARK(BM_GetTotalCash);

void BM_BareOpenReadClose(benchmark::State& state) {
  GameWorld world;
  const auto path = GameController::SavePath();
  for (auto _ : state) benchmark::DoNotOptimize(BareRead(path));
}
BENCHMARK(BM_BareOpenReadClose);

void BM_SetTotalCash(benchmark::State& state) {
  GameWorld world;
  int gold = 0;
  for (auto _ : state) world.game->SetTotalCash(++gold);
}
BENCHMARK(BM_SetTotalCash)->UseRealTime();

void BM_BareWriteFsyncRename(benchmark::State& state) {
  GameWorld world;
  const auto path = GameController::SavePath();
  const auto bytes = EncodeTruckGameData(*SaveFile::Load(path, nullptr));
  for (auto _ : state) BareReplace(path, bytes);
}
BENCHMARK(BM_BareWriteFsyncRename)->UseRealTime();

// One frame of an idle scene: the loading screen's panels and its sequences, headless.
void BM_IdleHeadlessFrame(benchmark::State& state) {
  GameWorld world;
  AudioSystem audio(*world.engine, nullptr);
  world.prefs->SetString("IsAboutUsTold", "No");
  RegisterStartupScenes(*world.engine);
  world.engine->LoadSceneNow("GameLoading");
  for (auto _ : state) {
    world.clock.Advance(1.0 / 60.0);
    world.engine->RunFrame();
  }
}
BENCHMARK(BM_IdleHeadlessFrame);

// A simulated minute of the whole start-up flow at 60 frames a second: welcome, loading,
// the introduction and its sounds.
void BM_StartupFlowSimulatedMinute(benchmark::State& state) {
  Log::SetSink([](Log::Level, std::string_view, std::string_view) {});
  for (auto _ : state) {
    // A fresh install each time; setting up the bench folder is not the game's work.
    state.PauseTiming();
    GameWorld world(false);
    AudioSystem audio(*world.engine, nullptr);
    RegisterStartupScenes(*world.engine);
    state.ResumeTiming();
    world.engine->LoadSceneNow(kWelcomeSceneName);
    for (int frame = 0; frame < 60 * 60; ++frame) {
      world.clock.Advance(1.0 / 60.0);
      world.engine->RunFrame();
    }
    state.PauseTiming();
    world.engine->Shutdown();
    state.ResumeTiming();
  }
  Log::SetSink({});
}
BENCHMARK(BM_StartupFlowSimulatedMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dm::bench
