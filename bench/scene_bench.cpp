// What a scene file costs over building the same objects in code: GameLoading read, checked
// and built from assets/scenes beside the builder it replaced (a load with nothing read yet,
// a first read after the title scene's, and the switch to it as the game makes it, its files
// read while the title showed), and a synthetic menu of 100 panels with 8 widgets each read through
// an included piece and styles. Each iteration builds into a fresh engine; making and tearing
// the engine down is not timed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "bench/game_loading_in_code.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_loader.h"
#include "startup/startup_scenes.h"
#include "tests/support/temp_folder.h"

namespace dm::bench {
namespace {

struct Quiet {
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  Quiet() {
    Log::SetSink([](Log::Level, std::string_view, std::string_view) {});
    RegisterStartupSceneTypes();
  }
  ~Quiet() { Log::SetSink({}); }
};

template <class Build>
void BuildEachIteration(benchmark::State& state, Build build) {
  Quiet quiet;
  for (auto _ : state) {
    state.PauseTiming();
    SimulatedClock clock;
    auto engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, quiet.prefs.get());
    state.ResumeTiming();
    {
      Engine::BuildScope scope(*engine);
      build(*engine);
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(engine->LiveObjectCount());
    engine->Shutdown();
    engine.reset();
    state.ResumeTiming();
  }
}

SceneDocument MustLoad(SceneLoader& loader, const std::string& file) {
  auto document = loader.Load(file);
  if (!document) {
    std::fprintf(stderr, "%s", loader.ErrorText().c_str());
    std::abort();
  }
  return std::move(*document);
}

void BM_GameLoadingInCode(benchmark::State& state) { BuildEachIteration(state, BuildGameLoadingInCode); }
BENCHMARK(BM_GameLoadingInCode)->Unit(benchmark::kMicrosecond);

void BM_GameLoadingFromFile(benchmark::State& state) {
  BuildEachIteration(state, [](Engine& engine) {
    SceneLoader loader(ScenesFolder(), Assets::Root(), SceneTypes::Shared());
    BuildSceneDocument(engine, MustLoad(loader, "game_loading.json"));
  });
}
BENCHMARK(BM_GameLoadingFromFile)->Unit(benchmark::kMicrosecond);

// The scene's first load as the game makes it: the title scene before it has read the styles
// and the pieces both use, so only GameLoading's own files are read and parsed.
void BM_GameLoadingFromFileAfterWelcome(benchmark::State& state) {
  Quiet quiet;
  std::unique_ptr<SceneTextCache> texts;
  for (auto _ : state) {
    state.PauseTiming();
    texts = std::make_unique<SceneTextCache>();
    {
      SceneLoader welcome(ScenesFolder(), Assets::Root(), SceneTypes::Shared(), texts.get());
      MustLoad(welcome, "welcome.json");
    }
    SimulatedClock clock;
    auto engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, quiet.prefs.get());
    state.ResumeTiming();
    {
      Engine::BuildScope scope(*engine);
      SceneLoader loader(ScenesFolder(), Assets::Root(), SceneTypes::Shared(), texts.get());
      BuildSceneDocument(*engine, MustLoad(loader, "game_loading.json"));
    }
    state.PauseTiming();
    engine->Shutdown();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameLoadingFromFileAfterWelcome)->Unit(benchmark::kMicrosecond);

// As the game switches to it: the title scene had its files read and checked while it showed
// (and any later load finds them so too); at the switch the files' sizes and times are checked
// and the checked document is reused while none has changed.
void BM_GameLoadingFromFileAgain(benchmark::State& state) {
  Quiet quiet;
  SceneFileCache cache;
  BuildEachIteration(state, [&](Engine& engine) { BuildSceneDocument(engine, *cache.Get("game_loading.json", nullptr)); });
}
BENCHMARK(BM_GameLoadingFromFileAgain)->Unit(benchmark::kMicrosecond);

// 100 panels, each a card with a title, a body text, a slider track, a toggle image and four
// buttons from a piece, bound to a controller that holds a reference to every panel.
struct SyntheticMenu {
  test::TempFolder folder{"dm_menu_bench"};
  SyntheticMenu() {
    std::filesystem::copy_file(ScenesFolder() / "styles.json", folder.path() / "styles.json");
    std::filesystem::create_directories(folder.path() / "pieces");
    std::filesystem::copy_file(ScenesFolder() / "pieces" / "button.json", folder.path() / "pieces" / "button.json");
    std::ofstream out(folder.path() / "menu.json");
    out << "// A synthetic menu for the bench.\n{\"objects\": [\n{\"name\": \"Canvas\", \"layer\": 5, \"rect\": {}, "
           "\"components\": {\"Canvas\": {}}, \"children\": [\n";
    for (int p = 0; p < 100; ++p) {
      const std::string name = "Panel" + std::to_string(p);
      out << (p ? ",\n" : "") << "{\"name\": \"" << name << "\", \"active\": " << (p == 0 ? "true" : "false")
          << ", \"rect\": {\"stretch\": [40, 40, 40, 40]}, \"style\": \"panel.card\", \"children\": [\n"
          << "  {\"name\": \"Title\", \"rect\": {\"anchor\": [0.5, 1], \"position\": [0, -20], \"size\": [900, 60]}, "
             "\"style\": \"text.heading\", \"components\": {\"Text\": {\"Content\": \"Panel " << p << "\"}}},\n"
          << "  {\"name\": \"Body\", \"rect\": {\"stretch\": [40, 140, 40, 100]}, \"style\": \"text.body\", "
             "\"components\": {\"Text\": {\"Content\": \"Some words about this panel.\"}}},\n"
          << "  {\"name\": \"Track\", \"rect\": {\"anchor\": [0.5, 0.5], \"size\": [400, 20]}, \"components\": "
             "{\"Image\": {\"Color\": \"#000000@0.35\", \"Shape\": \"RoundedRectangle\", \"CornerRadius\": 10}}},\n"
          << "  {\"name\": \"Toggle\", \"rect\": {\"anchor\": [1, 1], \"size\": [40, 40]}, \"components\": "
             "{\"Image\": {\"Color\": \"#F6C453\", \"Shape\": \"Circle\"}}}";
      for (int b = 0; b < 4; ++b)
        out << ",\n  {\"include\": \"pieces/button\", \"name\": \"Button" << b << "\", \"style\": \"button.primary\", "
            << "\"rect\": {\"anchor\": [0.5, 0], \"position\": [" << (b * 220 - 330) << ", 28], \"size\": [200, 60]}, "
            << "\"components\": {\"Image\": {\"CornerRadius\": 18}, \"Button\": {\"onClick\": {\"call\": "
               "\"Menu.LetsGoOn\"}}}, \"override\": {\"Text\": {\"components\": {\"Text\": {\"Content\": \"GO "
            << b << "\"}}}}}";
      out << "]}";
    }
    out << "]},\n{\"name\": \"Menu\", \"components\": {\"GameLoading\": {\"AboutUsPanel\": \"Canvas/Panel0\", "
           "\"LoadingPanel\": \"Canvas/Panel99\", \"Dialoguetext\": \"Canvas/Panel1/Body\"}}}\n]}\n";
  }
};

void BM_Menu100PanelsFromFile(benchmark::State& state) {
  SyntheticMenu menu;
  BuildEachIteration(state, [&](Engine& engine) {
    SceneLoader loader(menu.folder.path(), Assets::Root(), SceneTypes::Shared());
    BuildSceneDocument(engine, MustLoad(loader, "menu.json"));
  });
  state.counters["objects"] = 1 + 100 * 13 + 1;
}
BENCHMARK(BM_Menu100PanelsFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dm::bench
