// The menu scene: building it (the yard, six trucks and every panel) and one headless frame of
// the menu with the yard, the truck and a full panel open; the game's own CPU, not drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_controller.h"
#include "menu/menu_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/temp_folder.h"

namespace dm::bench {
namespace {

struct MenuWorld {
  test::TempFolder folder{"dm_menu_bench"};
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;

  MenuWorld() {
    Platform::SetPersistentDataPath(folder.path());
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    prefs->SetString("OneTimeDWPopUp", "No");
    RegisterMenuScene(*engine);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(1.0 / 60.0);
      engine->RunFrame();
    }
  }
};

void BM_BuildMenuScene(benchmark::State& state) {
  MenuWorld world;
  for (auto _ : state) {
    world.engine->LoadSceneNow(kMenuSceneName);
    state.PauseTiming();
    world.Frames(1);  // the destroys of the previous build are flushed outside the timing
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond);

void BM_MenuFrameWithSettingsOpen(benchmark::State& state) {
  MenuWorld world;
  world.engine->LoadSceneNow(kMenuSceneName);
  world.Frames(180);  // past the loading bar and the chooser's set-up
  if (SceneObject* menu = world.engine->Find("GamePlayUIController")) menu->GetComponents<Component>()[0]->CallOperation("OnSettingsClick");
  world.Frames(30);
  for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_MenuFrameWithSettingsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm::bench
