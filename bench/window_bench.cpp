// The window's interface on a full menu screen (about sixty widgets with their texts): layout
// and batching on the CPU alone, then the whole GL submission with its draw-call count; and the
// time from process start to the first presented frame, ours beside a bare SDL2 + GL program
// (window_bare_first_frame.cpp), which ours should stay within 1.5x of.
//
// Needs a display: the draw starts a private Xvfb when there is none, and bench/run starts one
// for the first-frame programs.
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/input/ui_layout.h"
#include "platform/ui_draw/font_atlas.h"
#include "platform/ui_draw/icons.h"
#include "platform/ui_draw/ui_batch.h"
#include "platform/ui_draw/ui_renderer.h"
#include "platform/window/window_host.h"
#include "tests/support/gl_harness.h"

// POSIX leaves declaring this to the program. The spawn below passes it on, so the child gets the
// same environment, display and audio settings included.
extern char** environ;

namespace {

using namespace dm;

// A settings screen: a header with the gold, six section tabs, four option rows (state text,
// arrows, option marks), three volume sliders with labels, and the footer's buttons.
int BuildSettingsScreen(Engine& engine) {
  // Counted by hand as the screen grows, and reported as a counter: 4 for the frame, 6 tabs, 4
  // rows of 9, 3 sliders of 4 and 3 at the foot make 61. Anything added to the screen must be
  // added to the tally too.
  int widgets = 0;
  SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
  Image* background = Ui::AddImage(Ui::CreateStretched(canvas, "Background"), Ui::Rgba(0x1b1a24));
  background->Shape = SpriteShape::Gradient;
  background->GradientTop = Ui::Rgba(0x2c3a5c);
  SceneObject* panel = Ui::CreateStretched(canvas, "SettingsPanel", 30);
  Ui::AddImage(panel, Ui::Rgba(0x101018, 0.85f), SpriteShape::RoundedRectangle, 28);
  auto* title = Ui::AddText(Ui::CreateRect(panel, "Title", {0.5f, 1}, {0, -20}, {600, 60}), "SETTINGS", 44, {1, 1, 1, 1},
                            TextAnchor::MiddleCenter, FontFace::Bold);
  title->Object().AddComponent<Shadow>();
  Ui::AddText(Ui::CreateRect(panel, "Gold", {1, 1}, {-30, -30}, {220, 40}), std::string(Icons::Gold) + " 12,450", 30,
              Ui::Rgba(0xf5c542), TextAnchor::MiddleRight, FontFace::Bold);
  widgets += 4;
  const char* tabs[] = {"DISPLAY", "CONTROL", "SOUND", "PRIVACY", "ABOUT US", "RESET"};
  for (int i = 0; i < 6; ++i, ++widgets)
    Ui::CreateButton(panel, std::string(tabs[i]) + "SecBtn", tabs[i], {0, 1}, {40.0f + 195.0f * static_cast<float>(i), -100}, {180, 56},
                     Ui::Rgba(0x34495e), 22);
  const char* rows[] = {"GRAPHICS", "SHADOWS", "ANTI ALIASING", "CAMERA FAR"};
  const char* states[] = {"HIGH", "MEDIUM", "4X", "600m"};
  for (int r = 0; r < 4; ++r) {
    // Rows hang from the panel's top edge, so y is negative: -190, -260, -330, -400.
    const float y = -190.0f - 70.0f * static_cast<float>(r);
    Ui::AddText(Ui::CreateRect(panel, std::string(rows[r]) + "Label", {0, 1}, {50, y}, {260, 50}), rows[r], 26, {1, 1, 1, 1},
                TextAnchor::MiddleLeft);
    // The chevron is a glyph of the icon face, so the label's face is switched after the button is
    // made. The lookup relies on CreateButton naming its label object "Text".
    Ui::CreateButton(panel, std::string(rows[r]) + "Left", Icons::ChevronLeft, {0, 1}, {330, y}, {50, 50}, Ui::Rgba(0x2980b9), 24)
        ->Object().FindChild("Text")->GetComponent<Text>()->Face = FontFace::Icons;
    Ui::AddText(Ui::CreateRect(panel, std::string(rows[r]) + "State", {0, 1}, {390, y}, {200, 50}), states[r], 26,
                Ui::Rgba(0xf5c542), TextAnchor::MiddleCenter, FontFace::Bold);
    Ui::CreateButton(panel, std::string(rows[r]) + "Right", Icons::ChevronRight, {0, 1}, {600, y}, {50, 50}, Ui::Rgba(0x2980b9), 24)
        ->Object().FindChild("Text")->GetComponent<Text>()->Face = FontFace::Icons;
    SceneObject* bg = Ui::CreateRect(panel, std::string(rows[r]) + "Bg", {0, 1}, {680, y}, {300, 50});
    // Marks 48 wide every 60 units leave gaps of 12; the last starts at 240 and stays within the
    // 300 of its parent. The third is red as the chosen one.
    for (int o = 0; o < 5; ++o)
      Ui::AddImage(Ui::CreateRect(bg, "Option (" + std::to_string(o + 1) + ")", {0, 0.5f}, {60.0f * static_cast<float>(o), -8}, {48, 16}),
                   o == 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(1), SpriteShape::RoundedRectangle, 8);
    // Label, state text and two arrows, then the five marks; the "Bg" parent draws nothing and is
    // not counted.
    widgets += 4 + 5;
  }
  const char* volumes[] = {"MASTER", "MUSIC", "EFFECTS"};
  for (int v = 0; v < 3; ++v) {
    // These rows are measured up from the bottom edge, so the index is reversed to keep MASTER on
    // top: y is 230, 170, 110.
    const float y = 110.0f + 60.0f * static_cast<float>(2 - v);
    Ui::AddText(Ui::CreateRect(panel, std::string(volumes[v]) + "Label", {0, 0}, {50, y}, {200, 40}), volumes[v], 24, {1, 1, 1, 1},
                TextAnchor::MiddleLeft);
    SceneObject* sliderObject = Ui::CreateRect(panel, std::string(volumes[v]) + "Slider", {0, 0}, {260, y + 12}, {500, 16});
    Ui::AddImage(sliderObject, Ui::Rgba(0x2c2c3a), SpriteShape::RoundedRectangle, 8);
    SceneObject* fill = Ui::CreateStretched(sliderObject, "Fill");
    Ui::AddImage(fill, Ui::Rgba(0xe67e22), SpriteShape::RoundedRectangle, 8);
    SceneObject* handle = Ui::CreateRect(sliderObject, "Handle", {0.5f, 0.5f}, {0, 0}, {32, 32});
    Ui::AddImage(handle, {1, 1, 1, 1}, SpriteShape::Circle);
    auto* slider = sliderObject->AddComponent<Slider>();
    // The range and both rects are in place before the value is set; the three sliders get 0, -15
    // and -30.
    slider->MinValue = -80;
    slider->MaxValue = 0;
    slider->FillRect = fill->Handle();
    slider->HandleRect = handle->Handle();
    slider->SetValue(-15.0f * static_cast<float>(v));
    widgets += 4;
  }
  Ui::CreateButton(panel, "Back", std::string(Icons::ArrowLeft) + " BACK", {0, 0}, {40, 30}, {200, 60}, Ui::Rgba(0xc0392b), 26);
  Ui::CreateButton(panel, "Apply", "APPLY", {1, 0}, {-40, 30}, {200, 60}, Ui::Rgba(0x27ae60), 26);
  Ui::AddImage(Ui::CreateRect(panel, "Loading", {0.5f, 0}, {0, 40}, {60, 60}), Ui::Rgba(0xf5c542), SpriteShape::Ring)->Fill =
      FillMethod::Radial360;
  widgets += 3;
  return widgets;
}

// Declaration order matters: the engine is built on the clock and the screen inside the engine,
// and destruction runs the other way round.
struct MenuEngine {
  SimulatedClock clock;
  Engine engine{clock};
  int widgets = BuildSettingsScreen(engine);
};

void BM_MenuLayoutAndBatch(benchmark::State& state) {
  MenuEngine menu;
  FontAtlas fonts;
  std::string error;
  // An error set before the loop makes the range-for run no iterations, so the function can carry
  // on to its end.
  if (!fonts.Load(&error)) state.SkipWithError(error.c_str());
  UiLayout layout;
  UiBatch batch;
  // Answers 0 for every name, so batching needs no GL texture and no context.
  const TextureLookup noTextures = [](std::string_view) { return 0u; };
  for (auto _ : state) {
    layout.Build(menu.engine, {1920, 1080});
    BuildUiBatch(layout, fonts, nullptr, noTextures, batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  // Read after the loop, from the last build, so gathering the figures costs no measured time.
  state.counters["widgets"] = menu.widgets;
  state.counters["objects"] = static_cast<double>(layout.Nodes().size());
  state.counters["quads"] = batch.QuadCount();
  state.counters["drawCalls"] = static_cast<double>(batch.Segments().size());
}
BENCHMARK(BM_MenuLayoutAndBatch)->Unit(benchmark::kMicrosecond);

void BM_MenuDrawSubmission(benchmark::State& state) {
  // The window the game's own host asks for: GL 3.3 core, colour only.
  test::GlHarness gl;
  std::string error;
  // Unlike a font failure this must return at once, because the renderer below calls GL and needs
  // the context. The harness is declared first so that it is destroyed after the renderer.
  if (!gl.Open(1920, 1080, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  MenuEngine menu;
  UiRenderer ui;
  if (!ui.Initialize(&error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    ui.Render(menu.engine, {1920, 1080}, nullptr);
    // Waiting with the timer stopped also empties the GL queue, so one iteration's leftover work
    // does not slow the next one's submission.
    state.PauseTiming();
    glFinish();  // the GPU's share is not the submission's
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = ui.Stats().DrawCalls;
  state.counters["quads"] = ui.Stats().Quads;
  state.counters["texts"] = ui.Stats().Texts;
}
BENCHMARK(BM_MenuDrawSubmission)->Unit(benchmark::kMicrosecond);

// Milliseconds from spawning the program to its "presented" line; negative on failure.
double SpawnUntilPresented(const std::string& program, const char* argument) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout becomes the pipe's write end, and it drops the read end, which only the
  // parent uses.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // With a null argument the list simply ends after the program name.
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
  // Taken just before the spawn, so process creation and library loading count as start-up.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argument ? argv : &argv[0], environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or read would never report end of file when a child
  // exits without printing, and the loop would sit out the poll timeout.
  close(fds[1]);
  double elapsed = -1;
  if (spawned == 0) {
    // Output is gathered because a pipe may deliver the word in pieces, such as "prese" and then
    // "nted".
    std::string seen;
    char buffer[256];
    pollfd wait{fds[0], POLLIN, 0};
    // The 20 seconds apply to each wait, not to the whole run. A timeout, a poll error or end of
    // file leaves the loop with the result still at -1.
    while (seen.find("presented") == std::string::npos && poll(&wait, 1, 20000) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    if (seen.find("presented") != std::string::npos)
      elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Reaps the child and keeps it from overlapping the next launch. The time is already taken, so
    // shutdown is not part of it.
    waitpid(pid, nullptr, 0);
  }
  close(fds[0]);
  return elapsed;
}

// The running executable's real path, independent of argv[0] and the working directory. On failure
// it is empty, so the spawn fails and the benchmark reports an error.
std::string SelfPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

void BM_FirstFramePresented(benchmark::State& state) {
  const bool ours = state.range(0) == 1;
  const std::string program = ours ? SelfPath() : std::string(DM_BARE_FIRST_FRAME);
  for (auto _ : state) {
    const double ms = SpawnUntilPresented(program, ours ? "--first-frame-child" : nullptr);
    if (ms < 0) {
      state.SkipWithError("the program showed no frame (is there a display?)");
      // SkipWithError does not end a range-for loop by itself, so the break is needed.
      break;
    }
    // Manual time is in seconds: 250 ms is reported as 0.25.
    state.SetIterationTime(ms / 1000.0);
  }
  state.SetLabel(ours ? "ours (window host, session, fonts, menu screen)" : "bare SDL2 + GL");
}
// Manual time leaves out the wait for the child to exit. Each variant is launched exactly ten
// times.
BENCHMARK(BM_FirstFramePresented)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The child for BM_FirstFramePresented: the real window host on the menu screen, quitting as
// soon as its first frame is presented.
int RunFirstFrameChild() {
  // DM_BENCH_VERBOSE=1 logs where the child's start-up time goes.
  if (const char* verbose = std::getenv("DM_BENCH_VERBOSE"); verbose && *verbose == '1') Log::SetVerbose(true);
  // mkdtemp writes the final name over the X's, so this must be a writable array. Every launch
  // gets a new, empty data folder, removed again below.
  char folder[] = "/tmp/dm_window_bench-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  HostOptions options;
  options.DataDir = folder;
  GameDescription game;
  game.Name = "Dunmarrow";
  game.Version = "bench";
  game.FirstScene = "Menu";
  game.RegisterScenes = [](Engine& engine) { engine.RegisterScene("Menu", [](Engine& e) { BuildSettingsScreen(e); }); };
  WindowOptions windowOptions;
  // Stdout is a pipe here and therefore fully buffered; without the flush the line would leave
  // only at exit and the parent would time the shutdown as well.
  windowOptions.FirstFramePresented = [] {
    std::puts("presented");
    std::fflush(stdout);
    Platform::Quit();
  };
  const int code = RunWindowed(options, game, windowOptions);
  // The error_code overload keeps a failed clean-up from throwing, so the host's exit code is
  // still returned.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver the user has already chosen. It is set before anything else so that
  // this process and the children it spawns both see it.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Checked before the benchmark library sees the arguments, since it would reject this flag as
  // unrecognized.
  if (argc > 1 && std::strcmp(argv[1], "--first-frame-child") == 0) return RunFirstFrameChild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
