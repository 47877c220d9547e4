// The menu scene in a real GL context, panel by panel: the yard's and the interface's draw calls
// per frame and the CPU the renderers spend submitting them, with the panel open as a player
// sees it (the yard, the truck on its turntable and the panel over them). Needs a display
// (bench/run starts a private Xvfb).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/quality_settings.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/scene_types.h"
#include "platform/ui_draw/ui_renderer.h"
#include "tests/support/gl_harness.h"
#include "tests/support/temp_folder.h"

namespace dm::bench {
namespace {

// One call on the running menu, with object and operation both looked up by name. A nullptr
// argument becomes JSON null, used for the operations that are given no value.
struct Step {
  const char* Object;
  const char* Operation;
  nlohmann::ordered_json Arg;
};

// The steps lead from the freshly loaded menu to the open panel, so a deeper panel repeats the
// steps of the ones before it. An empty list stands for the loading screen and also shortens the
// wait before measuring.
struct Panel {
  const char* Name;
  std::vector<Step> Open;
  // Simulated seconds, not real ones: 0.6 is about 36 frames of 1/60 s.
  double Seconds = 0.6;  // for the slide and any timed step to finish
};

// The position in this list is the benchmark's argument, so the order decides which number runs
// which panel: 0 is Loading and 12 is JobFound.
const std::vector<Panel>& Panels() {
  static const std::vector<Panel> panels = {
      {"Loading", {}, 0.2},
      {"Main", {{"GamePlayUIController", "BackFrom", "DailyReward"}}},
      {"DailyReward", {{"GamePlayUIController", "OpenDailyRewards", nullptr}}},
      {"SettingsDisplay", {{"GamePlayUIController", "OnSettingsClick", nullptr}}},
      {"SettingsControl", {{"GamePlayUIController", "OnSettingsClick", nullptr}, {"GamePlayUIController", "OpenSettingSec", "Control"}}},
      {"SettingsSound", {{"GamePlayUIController", "OnSettingsClick", nullptr}, {"GamePlayUIController", "OpenSettingSec", "Sound"}}},
      {"SettingsPrivacy", {{"GamePlayUIController", "OnSettingsClick", nullptr}, {"GamePlayUIController", "OpenSettingSec", "Privacy"}}},
      {"Garage", {{"GamePlayUIController", "OnGarageClick", nullptr}}},
      {"Feedback", {{"GamePlayUIController", "OnFeedbackClick", nullptr}}},
      {"Sky", {{"DaySeasonWeatherSystem", "OpenClosePopUp", true}}},
      {"Location", {{"GamePlayUIController", "OnNextClick", nullptr}, {"GamePlayUIController", "SelectLocation", "Timberholt"}}},
      {"Destination",
       {{"GamePlayUIController", "OnNextClick", nullptr},
        {"GamePlayUIController", "SelectLocation", "Timberholt"},
        {"GamePlayUIController", "LocationSelected", nullptr},
        {"GamePlayUIController", "SelectDestination", "Ironyard"}}},
      {"JobFound",
       {{"GamePlayUIController", "OnNextClick", nullptr},
        {"GamePlayUIController", "SelectLocation", "Timberholt"},
        {"GamePlayUIController", "LocationSelected", nullptr},
        {"GamePlayUIController", "SelectDestination", "Ironyard"},
        {"GamePlayUIController", "DestinationSelected", nullptr}},
       6.0},
  };
  return panels;
}

// The first component whose registered type has the operation gets the call, and the search ends
// there. An object or operation that isn't found is passed over without a message, so after a
// renaming the benchmark would still run, but with the panel closed.
void Call(Engine& engine, const Step& step) {
  SceneObject* object = engine.Find(step.Object);
  if (!object) return;
  for (const auto& c : object->Components())
    if (const ComponentType* type = SceneTypes::Shared().TypeOf(*c))
      if (const OperationDesc* op = type->FindOperation(step.Operation)) {
        op->Call(*c, step.Arg);
        return;
      }
}

// Member order matters, since destruction runs in reverse: the renderers go before the engine, and
// the GL harness, preferences and folder outlast them all. A null engine after construction means
// the set-up failed, with the reason in the error text.
struct MenuWindow {
  test::TempFolder folder{"dm_menu_draw_bench"};
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  test::GlHarness gl;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;
  SceneRenderer scene;
  UiRenderer ui;
  std::string error;

  MenuWindow() {
    Log::SetSink([](Log::Level, std::string_view, std::string_view) {});
    Platform::SetPersistentDataPath(folder.path());
    // The context must be open before the renderers initialize. The first failure stops the chain,
    // so the error text is the one from the step that failed.
    if (!gl.Open(1280, 720, &error) || !scene.Initialize(&error) || !ui.Initialize(&error)) return;
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
    prefs->SetString("OneTimeDWPopUp", "No");
    RegisterMenuScene(*engine);
  }
  ~MenuWindow() {
    // The engine is null when the constructor returned early. Otherwise it shuts down here, while
    // the renderers and the GL context still exist.
    if (engine) engine->Shutdown();
    Log::SetSink({});
  }
  // Runs the menu's logic in fixed steps of 1/60 s without drawing, so 4.0 seconds take about 240
  // frames however fast the machine is.
  void Advance(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      clock.Advance(1.0 / 60.0);
      engine->RunFrame();
    }
  }
  void Draw() {
    // The yard is drawn first, so the interface lands on top of it.
    scene.Render(*engine, gl.Size());
    ui.Render(*engine, gl.Size(), nullptr);
  }
};

void BM_MenuPanelFrame(benchmark::State& state) {
  const Panel& panel = Panels()[std::size_t(state.range(0))];
  state.SetLabel(panel.Name);
  MenuWindow window;
  if (!window.engine) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  QualitySettings::SetQualityLevel(3, true);
  window.engine->LoadSceneNow(kMenuSceneName);
  // Past the loading bar (but for the loading screen itself) and the chooser's set-up.
  window.Advance(panel.Open.empty() ? 0.2 : 4.0);
  for (const Step& step : panel.Open) {
    Call(*window.engine, step);
    // A few frames between steps let the menu act on one operation before the next builds on it,
    // as when a location is selected and then confirmed.
    window.Advance(0.05);
  }
  window.Advance(panel.Seconds);
  for (int i = 0; i < 3; ++i) window.Draw();  // uploads, allocations
  double frame = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.clock.Advance(1.0 / 60.0);
    window.engine->RunFrame();
    const auto logic = std::chrono::steady_clock::now();
    window.Draw();
    const auto end = std::chrono::steady_clock::now();
    // The two spans are kept apart: start to logic is the menu's own frame and goes only into the
    // sum, while logic to end is the drawing and becomes the iteration's reported time.
    frame += std::chrono::duration<double, std::milli>(logic - start).count();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  // The sum is in milliseconds, so this is the mean per frame: 50 ms over 100 iterations gives
  // 0.5.
  state.counters["menu_cpu_ms"] = frame / double(state.iterations());
  state.counters["yard_draw_calls"] = window.scene.DrawCalls();
  state.counters["ui_draw_calls"] = window.ui.Stats().DrawCalls;
  state.counters["draw_calls"] = window.scene.DrawCalls() + window.ui.Stats().DrawCalls;
}
// The range includes both ends and must match the thirteen entries of the panel list: a panel
// added there doesn't run until 12 is raised, and a removed one would leave an index past the end.
// Manual time is needed for the reported time to be the span set in the loop, and the half second
// minimum counts that span too.
BENCHMARK(BM_MenuPanelFrame)->DenseRange(0, 12)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace dm::bench
