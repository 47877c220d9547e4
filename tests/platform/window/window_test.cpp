// The real window under a (virtual) X display: a small menu scene, driven by the automation
// script through real SDL events, and checked by what it did and by its screenshots.
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/ui_factory.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/render/render_textures.h"
#include "platform/window/window_host.h"
#include "tests/platform/window/xvfb_display.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

const glm::vec4 kBackground{0.1f, 0.1f, 0.15f, 1.0f};
const glm::vec4 kSwatch{0.9f, 0.1f, 0.1f, 1.0f};

struct Picture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgba;
  bool Load(const std::filesystem::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &Width, &Height, &channels, 4);
    if (!data) return false;
    Rgba.assign(data, data + static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
    stbi_image_free(data);
    return true;
  }
  glm::ivec3 At(int x, int y) const {
    const unsigned char* p = &Rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

glm::ivec3 Bytes(glm::vec4 color) { return glm::ivec3(glm::round(glm::vec3(color) * 255.0f)); }

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

struct WindowTest : ::testing::Test {
  TempFolder folder{"dm_window"};
  int plays = 0, options = 0, closes = 0, backs = 0;
  std::function<void(Engine&)> extraContent;
  std::function<void(AutomationDriver&)> extraCommands;
  Engine* engine = nullptr;

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(DisplayReady(&why)) << why;
  }

  // Title, a red swatch, Play and Options buttons, a Back button, a green corner marker, and a
  // message box (inactive) that Options opens and its Close button closes.
  void BuildMenu(Engine& engine) {
    SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
    Ui::AddImage(Ui::CreateStretched(canvas, "Background"), kBackground);
    Ui::AddText(Ui::CreateRect(canvas, "Title", {0.5f, 1}, {0, -40}, {900, 110}), "DUNMARROW", 80, {1, 1, 1, 1},
                TextAnchor::MiddleCenter, FontFace::Bold);
    Ui::AddImage(Ui::CreateRect(canvas, "Swatch", {0, 0}, {60, 60}, {240, 140}), kSwatch, SpriteShape::RoundedRectangle, 40);
    Ui::AddImage(Ui::CreateRect(canvas, "Corner", {1, 0}, {-40, 40}, {80, 80}), {0.1f, 0.8f, 0.2f, 1});
    Ui::CreateButton(canvas, "Play", "PLAY", {0.5f, 0.5f}, {0, 20}, {320, 90}, {0.15f, 0.45f, 0.85f, 1})
        ->OnClick.AddListener([this] { ++plays; });
    SceneObject* modal = Ui::CreateStretched(canvas, "Modal");
    Ui::CreateButton(canvas, "Options", "OPTIONS", {0.5f, 0.5f}, {0, -110}, {320, 90}, {0.3f, 0.3f, 0.35f, 1})
        ->OnClick.AddListener([this, modal] {
          ++options;
          modal->SetActive(true);
        });
    Ui::CreateButton(canvas, "Back", "BACK", {0, 1}, {30, -30}, {160, 60}, {0.5f, 0.2f, 0.2f, 1})
        ->OnClick.AddListener([this] { ++backs; });
    // The message box goes over everything: moved to the end of the canvas's children.
    modal->SetAsLastSibling();
    Ui::AddImage(modal, {0, 0, 0, 0.6f});
    Ui::CreateButton(modal, "Close", "CLOSE", {0.5f, 0.5f}, {0, 0}, {240, 80}, {0.8f, 0.5f, 0.1f, 1})
        ->OnClick.AddListener([this, modal] {
          ++closes;
          modal->SetActive(false);
        });
    modal->SetActive(false);
    if (extraContent) extraContent(engine);
  }

  int Run(const std::vector<std::string>& lines) {
    const std::filesystem::path script = folder.path() / "script.txt";
    std::ofstream file(script);
    for (const std::string& line : lines) file << line << '\n';
    file.close();
    HostOptions options;
    options.DataDir = folder.path() / "data";
    options.Script = script;
    options.WindowWidth = 1280;
    options.WindowHeight = 720;
    GameDescription game;
    game.Name = "Window Test";
    game.Version = "0";
    game.FirstScene = "Menu";
    game.RegisterScenes = [this](Engine& engine) {
      this->engine = &engine;
      engine.RegisterScene("Menu", [this](Engine& e) { BuildMenu(e); });
    };
    // What the game's loading screen does, and what the desktop sees of it.
    game.RegisterAutomation = [this](AutomationDriver& driver) {
      if (extraCommands) extraCommands(driver);
      driver.RegisterCommand("never-sleep", "never-sleep true|false", [](const AutomationDriver::Arguments& args, std::ostream&) {
        Platform::SetScreenNeverSleeps(!args.empty() && args[0] == "true");
        return CommandResult::Success();
      });
      // A picture as a camera would leave it: a GL texture registered under a name.
      driver.RegisterCommand("paint-texture", "paint-texture NAME", [](const AutomationDriver::Arguments& args, std::ostream&) {
        // Bottom half blue, top half yellow, in GL's rows-from-the-bottom order.
        std::vector<unsigned char> texels;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            for (unsigned char c : y < 4 ? std::vector<unsigned char>{20, 40, 230, 255} : std::vector<unsigned char>{240, 220, 20, 255})
              texels.push_back(c);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        RenderTextures::Register(args.at(0), texture, {8, 8});
        return CommandResult::Success();
      });
      driver.RegisterCommand("expect-screensaver", "expect-screensaver on|off", [](const AutomationDriver::Arguments& args, std::ostream&) {
        const bool wanted = !args.empty() && args[0] == "on";
        if ((SDL_IsScreenSaverEnabled() == SDL_TRUE) == wanted) return CommandResult::Success();
        return CommandResult::Failure(std::string("the screen saver is ") + (wanted ? "off" : "on"));
      });
    };
    return RunWindowed(options, game);
  }
  std::string File(const char* name) const { return (folder.path() / name).string(); }
};

TEST_F(WindowTest, RealPointerAndTouchEventsPressReleaseAndClickButtons) {
  ASSERT_EQ(Run({
                "advance 0.2",
                "pointer-click Canvas/Play",
                "pointer-press Canvas/Play",
                "expect-json object Canvas/Play /widgets/button/pressed true",
                "pointer-release Canvas/Play",
                "expect-json object Canvas/Play /widgets/button/pressed false",
                "touch-tap Canvas/Options",
                "expect-active Canvas/Modal",
                "pointer-click Canvas/Modal/Close",
                "expect-inactive Canvas/Modal",
            }),
            0);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(options, 1);
  EXPECT_EQ(closes, 1);
}

TEST_F(WindowTest, APointerCommandRefusesAWidgetThatIsCovered) {
  EXPECT_EQ(Run({"advance 0.1", "pointer-click Canvas/Options", "pointer-click Canvas/Play"}), 1);
  EXPECT_EQ(options, 1);
  EXPECT_EQ(plays, 0);  // the message box lies over it
}

TEST_F(WindowTest, KeysAndControllerMoveTheFocusAndClick) {
  ASSERT_EQ(Run({
                "advance 0.1",
                "expect-json ui /focusRing false",
                "key Tab",
                "expect-json ui /focused Canvas/Play",
                "expect-json ui /focusRing true",
                "screenshot " + File("focus.png"),
                "key Return",
                "key Down",
                "expect-json ui /focused Canvas/Options",
                "pad A",
                "expect-active Canvas/Modal",
                "expect-json ui /focused null",  // Options lies under the message box now
                "key Escape",                    // clicks the box's Close
                "expect-inactive Canvas/Modal",
                "key Shift+Tab",
                "expect-json ui /focused Canvas/Play",
                "pad DPadDown",
                "expect-json ui /focused Canvas/Options",
                "key Escape",  // no message box: the screen's own Back
                "pointer-click Canvas/Play",
                "expect-json ui /focusRing false",
            }),
            0);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(options, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(backs, 1);

  Picture focus;
  ASSERT_TRUE(focus.Load(File("focus.png")));
  // The ring: amber just outside Play's top edge (Play spans y 295..385 at x 480..800).
  int amber = 0;
  for (int x = 500; x < 780; ++x)
    for (int y = 280; y < 295; ++y) {
      const glm::ivec3 c = focus.At(x, y);
      amber += c.r > 200 && c.g > 150 && c.b < 120;
    }
  EXPECT_GT(amber, 2 * 280);
}

TEST_F(WindowTest, ScreenshotsShowCrispTextAndSmoothShapes) {
  ASSERT_EQ(Run({
                "advance 0.2",
                "expect-json ui /drawCalls 1",
                "screenshot " + File("menu.png"),
                "key F12",
                "resize 1600 720",
                "screenshot " + File("wide.png"),
            }),
            0);
  Picture menu;
  ASSERT_TRUE(menu.Load(File("menu.png")));
  ASSERT_EQ(menu.Width, 1280);
  ASSERT_EQ(menu.Height, 720);
  EXPECT_TRUE(Near(menu.At(640, 560), Bytes(kBackground)));

  // The swatch spans x 60..300, y 520..660; its middle is its colour.
  EXPECT_TRUE(Near(menu.At(180, 590), Bytes(kSwatch)));
  // Its rounded corner: background in the very corner, colour a little inside, and a smooth
  // edge between: pixels on the arc take in-between values.
  EXPECT_TRUE(Near(menu.At(61, 521), Bytes(kBackground)));
  EXPECT_TRUE(Near(menu.At(75, 535), Bytes(kSwatch)));
  int blended = 0;
  for (int i = 0; i < 40; ++i) {
    const int red = menu.At(60 + i, 520 + i).r;  // from the corner towards the arc's centre
    blended += red > Bytes(kBackground).r + 20 && red < Bytes(kSwatch).r - 20;
  }
  EXPECT_GE(blended, 1);

  // The title: white strokes on the background, with dark counters between them and no blur:
  // most of its pixels are either nearly white or nearly background.
  int white = 0, dark = 0, between = 0;
  for (int y = 40; y < 150; ++y)
    for (int x = 190; x < 1090; ++x) {
      const int r = menu.At(x, y).r;
      if (r > 230) ++white;
      else if (r < 40) ++dark;
      else ++between;
    }
  EXPECT_GT(white, 8000);
  EXPECT_GT(dark, 30000);
  EXPECT_LT(between, white / 2);

  // F12 saved a dated picture in the data folder.
  bool saved = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "data"))
    saved |= entry.path().filename().string().starts_with("screenshot-") && entry.path().extension() == ".png";
  EXPECT_TRUE(saved);

  // A wider window: the same height, the corner marker stays 40 units from the right corner.
  Picture wide;
  ASSERT_TRUE(wide.Load(File("wide.png")));
  ASSERT_EQ(wide.Width, 1600);
  EXPECT_TRUE(Near(wide.At(1600 - 80, 720 - 80), {26, 204, 51}));
  EXPECT_TRUE(Near(wide.At(1600 - 130, 720 - 80), Bytes(kBackground)));
}

TEST_F(WindowTest, AnImageShowsTheRenderTextureItNames) {
  extraContent = [](Engine& engine) {
    SceneObject* mirror = Ui::CreateRect(engine.Find("Canvas"), "Mirror", {1, 1}, {-40, -40}, {200, 200});
    Ui::AddImage(mirror, {1, 1, 1, 1}, SpriteShape::Circle)->Texture = "MirrorLeft";
  };
  ASSERT_EQ(Run({"advance 0.1", "screenshot " + File("before.png"), "paint-texture MirrorLeft", "screenshot " + File("after.png")}), 0);
  RenderTextures::Clear();
  Picture before, after;
  ASSERT_TRUE(before.Load(File("before.png")));
  ASSERT_TRUE(after.Load(File("after.png")));
  // The mirror spans x 1040..1240, y 40..240. No picture yet: its own colour.
  EXPECT_TRUE(Near(before.At(1140, 140), {255, 255, 255}));
  // The picture's top (GL's last rows) at the top, inside the circle; the corner stays clear.
  EXPECT_TRUE(Near(after.At(1140, 80), {240, 220, 20}));
  EXPECT_TRUE(Near(after.At(1140, 200), {20, 40, 230}));
  EXPECT_TRUE(Near(after.At(1045, 45), Bytes(kBackground)));
}

TEST_F(WindowTest, PrintRenderProfilesEveryPassOfTheFrame) {
  extraContent = [](Engine& engine) {
    SceneObject* view = engine.CreateObject("View");
    view->GetTransform().SetPosition({0, 1, -6});
    view->AddComponent<Camera>();
    SceneObject* box = engine.CreateObject("Box");
    box->GetTransform().SetPosition({0, 1, 0});
    box->AddComponent<MeshRenderer>()->MeshData = Meshes::Box({1, 1, 1});
  };
  ASSERT_EQ(Run({
                "advance 0.1",
                "print render 2",
                "expect-json render 3 /frames 3",
                "expect-json render 2 finish /frames 2",
                "expect-json render 2 /passes/1/pass opaque",
                "expect-json render 2 /passes/1/drawCalls 1",
                "expect-json render 2 /passes/1/triangles 12",
                "expect-json render 2 /passes/2/pass sky",
                "expect-json render 2 /passes/3/drawCalls 0",
                "expect-json render 2 /passes/6/pass interface",
                "expect-json render 2 /qualityLevel 3",
            }),
            0);
  // Nonsense arguments get an error naming the usage, not a run of frames.
  EXPECT_EQ(Run({"advance 0.1", "expect-json render many /frames 30"}), 1);
}

TEST_F(WindowTest, TheGameDecidesWhetherTheScreenMaySleep) {
  Platform::SetScreenNeverSleeps(false);
  EXPECT_EQ(Run({"expect-screensaver on", "never-sleep true", "expect-screensaver off", "advance 0.1", "never-sleep false",
                 "expect-screensaver on"}),
            0);
  // A run that starts after the game asked for a wakeful screen honours it from the start.
  Platform::SetScreenNeverSleeps(true);
  EXPECT_EQ(Run({"expect-screensaver off"}), 0);
  Platform::SetScreenNeverSleeps(false);
}

// What the phone's system does to the app, by the events SDL turns it into: the app goes to the
// background (or its window is minimised), the loop stands still with the sound stopped and the
// screen free to sleep, and it comes back to the scene's own rule with time picking up where it
// stopped. The system's part runs on a thread of its own, as it does on a phone.
struct Away {
  std::vector<Uint32> leave;  // events that send the app away (window events as SDL_WINDOWEVENT + id)
  Uint8 returnWindowEvent = 0;  // 0: SDL_APP_DIDENTERFOREGROUND brings it back
  const char* name;
};

void PrintTo(const Away& away, std::ostream* out) { *out << away.name; }

class LifeCycleTest : public WindowTest, public ::testing::WithParamInterface<Away> {};

SDL_Event WindowEventFor(Uint8 id, Uint32 windowId) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  event.window.windowID = windowId;
  return event;
}

TEST_P(LifeCycleTest, TheGameStandsStillAwayAndResumesWhereItWas) {
  const Away away = GetParam();
  constexpr double kAwaySeconds = 0.6;
  std::atomic<bool> screenMaySleepAway{false}, audioPausedAway{false}, framesRanAway{true};
  std::atomic<bool> audioPausedAfter{true};
  std::thread system;
  double realBefore = 0.0, realAfter = 0.0;
  std::chrono::steady_clock::time_point wallBefore, wallAfter;
  extraCommands = [&](AutomationDriver& driver) {
    driver.RegisterCommand("go-away", "go-away", [&](const AutomationDriver::Arguments&, std::ostream&) {
      realBefore = engine->Time().RealTime;
      wallBefore = std::chrono::steady_clock::now();
      const Uint32 windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
      for (Uint32 type : away.leave) {
        SDL_Event event{};
        if (type > SDL_WINDOWEVENT) {
          event = WindowEventFor(static_cast<Uint8>(type - Uint32{SDL_WINDOWEVENT}), windowId);
        } else {
          event.type = type;
        }
        SDL_PushEvent(&event);
      }
      const long long frames = engine->Time().FrameCount;
      system = std::thread([&, frames, windowId] {
        std::this_thread::sleep_for(std::chrono::duration<double>(kAwaySeconds));
        screenMaySleepAway = SDL_IsScreenSaverEnabled() == SDL_TRUE;
        audioPausedAway = engine->GetSystem<AudioSystem>()->Backend().Paused();
        framesRanAway = engine->Time().FrameCount > frames + 1;
        SDL_Event back{};
        if (away.returnWindowEvent) back = WindowEventFor(away.returnWindowEvent, windowId);
        else back.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&back);
      });
      return CommandResult::Success();
    });
    driver.RegisterCommand("came-back", "came-back", [&](const AutomationDriver::Arguments&, std::ostream&) {
      realAfter = engine->Time().RealTime;
      wallAfter = std::chrono::steady_clock::now();
      audioPausedAfter = engine->GetSystem<AudioSystem>()->Backend().Paused();
      return CommandResult::Success();
    });
  };
  Platform::SetScreenNeverSleeps(false);
  // The drive keeps the screen awake; away it may sleep; back, the drive's rule holds again.
  EXPECT_EQ(Run({"never-sleep true", "advance 0.1", "go-away", "advance 0.2", "came-back", "expect-screensaver off",
                 "pointer-click Canvas/Play", "advance 0.1"}),
            0);
  if (system.joinable()) system.join();
  Platform::SetScreenNeverSleeps(false);
  EXPECT_TRUE(screenMaySleepAway) << away.name;
  EXPECT_TRUE(audioPausedAway) << away.name;
  EXPECT_FALSE(framesRanAway) << away.name;
  EXPECT_FALSE(audioPausedAfter) << away.name;
  const double wall = std::chrono::duration<double>(wallAfter - wallBefore).count();
  EXPECT_GE(wall, kAwaySeconds);
  // Real time as the game sees it skipped the time away (the 0.2 s advanced after it stays).
  EXPECT_LT(realAfter - realBefore, wall - kAwaySeconds * 0.5) << away.name;
  EXPECT_EQ(plays, 1) << "input works after coming back (" << away.name << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Window, LifeCycleTest,
    ::testing::Values(Away{{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}, 0, "the phone's background"},
                      Away{{Uint32{SDL_WINDOWEVENT} + Uint32{SDL_WINDOWEVENT_MINIMIZED}}, SDL_WINDOWEVENT_RESTORED, "minimised"}),
    [](const ::testing::TestParamInfo<Away>& info) { return info.index == 0 ? std::string("Background") : std::string("Minimised"); });

}  // namespace
}  // namespace dm::test
