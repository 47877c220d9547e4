/*
 * Lets automation play a live window. An input command turns its arguments into a pixel, key,
 * button or axis, pushes SDL events for it and runs a frame itself, so they are taken before the
 * command returns. Commands that name a widget resolve it through WidgetCentre, which looks it up
 * first in the scene and then in the interface layout. Fingers held down outlast a command, in a
 * map shared by the touch-down, touch-move and touch-up handlers. The queries answer in JSON, and
 * the render query also runs frames of its own to average the profiler's figures over them.
 */
#include "platform/window/window_commands.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/host/frame_runner.h"
#include "platform/render/pass_profiler.h"
#include "platform/engine/thread_time.h"
#include "platform/render/quality_settings.h"
#include "platform/window/input_names.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_events.h"
#include "platform/window/window_input.h"
#include "platform/window/window_monkey.h"
#include "platform/window/window_render_system.h"

namespace dm {
namespace {

using Arguments = AutomationDriver::Arguments;

// A press command's name and which halves of the press it sends.
struct PressCommand {
  // Points at a string literal in the tables below, so it stays valid in the handlers that copy
  // this struct.
  const char* Name;
  // Both true sends a whole click or key stroke within one frame. With one alone, the other half
  // is left to a later command.
  bool Down, Up;
};

// Climbs from `object` through its parents. The object counts as within itself, and a null
// `object` gives false.
bool IsWithin(const SceneObject* object, const SceneObject* ancestor) {
  for (; object; object = object->Parent())
    if (object == ancestor) return true;
  return false;
}

// The centre of the widget's rect in drawable pixels, checked to be where a pointer reaches it.
CommandResult WidgetCentre(AutomationDriver& driver, const WindowCommandParts& parts, const std::string& path,
                           bool mustReach, glm::vec2* pixel) {
  // The checks run from the cheapest cause to the most specific, so the failure text names the
  // first thing that stands in the way. `pixel` is written only once the widget has a place and a
  // size on screen.
  std::string error;
  SceneObject* object = driver.FindPath(path, &error);
  if (!object) return CommandResult::Failure(error);
  if (!object->ActiveInHierarchy()) return CommandResult::Failure("\"" + path + "\" is not active");
  const UiLayout& layout = parts.Input.FreshLayout();
  // An object can be active in the scene and still have no node here, so the two lookups fail with
  // different messages.
  const UiNode* node = layout.Find(object);
  if (!node) return CommandResult::Failure("\"" + path + "\" is not on a canvas");
  if (node->Rect.Size.x <= 0.0f || node->Rect.Size.y <= 0.0f) return CommandResult::Failure("\"" + path + "\" has no size on screen");
  *pixel = node->Rect.Center();
  // Callers pass false for a release or a slide, which may end over something that covers the
  // widget.
  if (mustReach) {
    const UiNode* hit = layout.HitTest(*pixel);
    if (!hit) return CommandResult::Failure("nothing at the centre of \"" + path + "\" takes pointers");
    // The topmost hit is often a child of the widget, such as an image inside a button, so a hit
    // on a descendant counts as reaching it.
    if (!IsWithin(hit->Object, object)) return CommandResult::Failure("\"" + path + "\" is covered by \"" + hit->Object->Path() + "\"");
  }
  return CommandResult::Success();
}

// Gathers the interface's draw counts, focus and window state as they stand, without running a
// frame. `focused` is JSON null when nothing has the focus, and `framebuffer` is in drawable
// pixels, not window points.
nlohmann::json UiJson(const WindowCommandParts& parts) {
  const UiFrameStats& stats = parts.Drawing.Ui().Stats();
  const UiLayout& layout = parts.Input.FreshLayout();
  const SceneObject* focused = parts.Input.Focus().Focused(layout);
  const glm::ivec2 size = parts.Window.DrawableSize();
  return {{"drawCalls", stats.DrawCalls},
          {"quads", stats.Quads},
          {"texts", stats.Texts},
          {"images", stats.Images},
          {"focused", focused ? nlohmann::json(focused->Path()) : nlohmann::json(nullptr)},
          {"focusRing", parts.Input.Focus().RingVisible()},
          {"framebuffer", {size.x, size.y}},
          {"fullscreen", parts.Window.Fullscreen()},
          {"sceneRenderer", parts.Drawing.SceneReady()}};
}

// `print render [FRAMES] [queries|finish]`: runs FRAMES frames (30 unless given) with the pass
// profiler on and reports each pass's average per frame.
nlohmann::json RenderProfileJson(const WindowCommandParts& parts, FrameRunner& runner, const Arguments& args) {
  // The arguments may come in either order and a later one overrides an earlier one of its kind:
  // "60 finish" and "finish 60" both give 60 frames with FinishedPasses.
  int frames = 30;
  PassProfiler::Method method = PassProfiler::Method::TimerQueries;
  for (const std::string& arg : args) {
    if (arg == "finish") {
      method = PassProfiler::Method::FinishedPasses;
    } else if (arg == "queries") {
      method = PassProfiler::Method::TimerQueries;
    } else {
      try {
        std::size_t used = 0;
        frames = std::stoi(arg, &used);
        // stoi stops at the first character that is not a digit, so "12x" reads as 12 with `used`
        // 2 of 3 and is refused here. The throw joins stoi's own failures in one usage message.
        if (used != arg.size() || frames < 1 || frames > 10000) throw std::invalid_argument(arg);
      } catch (...) {
        return {{"error", "usage: print render [FRAMES 1..10000] [queries|finish], not \"" + arg + "\""}};
      }
    }
  }
  // Must come before Scene() is asked for, and before any frame is run.
  if (!parts.Drawing.SceneReady()) return {{"error", "the 3D view is off"}};
  SceneRenderer& scene = parts.Drawing.Scene();
  PassProfiler& profiler = scene.Profiler();
  runner.RunOneFrame();  // so a frame started before profiling is not half counted
  profiler.Start(method);
  double prepare = 0.0, submit = 0.0, game = 0.0, swap = 0.0, components = 0.0;
  const auto start = std::chrono::steady_clock::now();
  // A quit request ends the loop early, so a long profile does not hold up closing the window.
  for (int i = 0; i < frames && !runner.QuitRequested(); ++i) {
    // Preparation is part of the drawing time that is subtracted, so it is added back. If the
    // frame takes 10 ms of this thread, drawing 4 with 1 of that preparation, and the swap 2, the
    // game's share is 10 - 4 + 1 - 2 = 5 ms.
    const double before = ThreadMilliseconds();
    runner.RunOneFrame();
    // The game's own CPU: the whole frame on this thread but the drawing's GL calls and the
    // buffer swap (the renderer's own preparation counts). A software driver finishes and copies
    // out the frame in the swap; what it does inside other calls that are not the drawing's
    // (a wait for the frame before the governor times it) stays in, so this errs high.
    game += ThreadMilliseconds() - before - parts.Drawing.RenderThreadMilliseconds() + scene.PrepareMilliseconds() -
            parts.Window.SwapMilliseconds();
    // These figures describe the latest frame only, so they have to be summed after each one.
    swap += parts.Window.SwapMilliseconds();
    components += parts.Drawing.GetEngine().ComponentCpuMilliseconds();
    prepare += scene.PrepareMilliseconds();
    submit += scene.SubmitMilliseconds();
  }
  // Read before the closing frame below, so that frame's time stays out of the wall clock figure.
  // With the frame ahead of the loop, a request for 30 frames runs 32.
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  runner.RunOneFrame();  // closes the last profiled frame (its interface pass)
  profiler.Stop();
  const FrameProfile& totals = profiler.Totals();
  // The profiler's own frame count divides its totals. The floor of 1 avoids dividing by zero when
  // it closed no frame.
  const double n = std::max(totals.Frames, 1);
  nlohmann::json passes = nlohmann::json::array();
  double gpu = 0.0;
  for (int i = 0; i < RenderPassCount; ++i) {
    const PassFigures& p = totals.Passes[static_cast<std::size_t>(i)];
    // Summed before rounding, so the total does not gather the rounding error of each pass.
    gpu += p.GpuMilliseconds / n;
    // Times are rounded to three decimals by way of thousandths: 1.23456 becomes 1234.56, then
    // 1235, then 1.235. Counts are rounded to whole numbers, so a draw call made in fewer than
    // half of the frames shows as 0.
    passes.push_back({{"pass", RenderPassName(static_cast<RenderPass>(i))},
                      {"gpuMs", std::round(p.GpuMilliseconds / n * 1000.0) / 1000.0},
                      {"cpuMs", std::round(p.CpuMilliseconds / n * 1000.0) / 1000.0},
                      {"triangles", std::llround(static_cast<double>(p.Triangles) / n)},
                      {"drawCalls", std::llround(static_cast<double>(p.DrawCalls) / n)},
                      {"stateChanges", std::llround(static_cast<double>(p.StateChanges) / n)}});
  }
  // The method is read back from the profiler instead of echoing the argument.
  return {{"method", profiler.CurrentMethod() == PassProfiler::Method::TimerQueries ? "timer queries" : "finished passes"},
          {"frames", totals.Frames},
          {"qualityLevel", QualitySettings::GetQualityLevel()},
          {"msaa", scene.MsaaSamples()},
          {"offeredSampleCounts", scene.SupportedSampleCounts()},
          {"shadowMap", scene.ShadowMapSize()},
          {"shadowMapRenders", scene.ShadowMapRenders()},
          {"gpuMsPerFrame", std::round(gpu * 1000.0) / 1000.0},
          {"wallMsPerFrame", std::round(wall / std::max(frames, 1) * 1000.0) / 1000.0},
          {"renderPrepareMsPerFrame", std::round(prepare / std::max(frames, 1) * 1000.0) / 1000.0},
          {"gameCpuMsPerFrame", std::round(game / std::max(frames, 1) * 1000.0) / 1000.0},
          {"renderSubmitMsPerFrame", std::round(submit / std::max(frames, 1) * 1000.0) / 1000.0},
          {"swapCpuMsPerFrame", std::round(swap / std::max(frames, 1) * 1000.0) / 1000.0},
          // Of the game's CPU, its components' hooks and sequences: the game's own code.
          {"componentsCpuMsPerFrame", std::round(components / std::max(frames, 1) * 1000.0) / 1000.0},
          {"passes", passes}};
}

}  // namespace

// The handlers copy `parts`, which is only a set of references, so the struct itself may be a
// temporary. The window, input, drawing and runner behind it must outlive any use of the commands.
// The pointer surface binds to the window directly for the same reason.
void RegisterWindowCommands(AutomationDriver& driver, const WindowCommandParts& parts) {
  FrameRunner& runner = driver.Runner();
  // "click" lays the interface out as this window shows it.
  driver.SetPointerSurface([&window = parts.Window] { return window.DrawableSize(); });

  driver.RegisterCommand("screenshot", "screenshot FILE   PNG of the next presented frame",
                         [parts, &runner](const Arguments& args, std::ostream& out) {
                           // Shared with the callback, so the pair stays alive even if the
                           // callback runs after this handler has returned. It starts out as a
                           // failure, which is what gets reported if the frame passes without the
                           // callback being called.
                           auto result = std::make_shared<std::pair<bool, std::string>>(false, "no frame was drawn");
                           parts.Drawing.RequestScreenshot(args[0], [result](bool ok, const std::string& error) {
                             *result = {ok, error};
                           });
                           // The request only asks for a picture; this frame is what produces it,
                           // so the result must be read afterwards.
                           runner.RunOneFrame();
                           if (!result->first) return CommandResult::Failure(result->second);
                           const glm::ivec2 size = parts.Window.DrawableSize();
                           out << nlohmann::json{{"screenshot", args[0]}, {"size", {size.x, size.y}}}.dump() << std::endl;
                           return CommandResult::Success();
                         });

  // One handler body serves the three commands. `command` is captured by value because the loop
  // variable is gone by the time a handler runs.
  for (const PressCommand command : {PressCommand{"pointer-click", true, true}, PressCommand{"pointer-press", true, false},
                                     PressCommand{"pointer-release", false, true}}) {
    driver.RegisterCommand(command.Name, std::string(command.Name) + " PATH   a real mouse event at the widget's centre",
                           [&driver, parts, &runner, command](const Arguments& args, std::ostream&) {
                             glm::vec2 pixel{0.0f};
                             // Passing Down as `mustReach` means a press or click has to land on
                             // the widget, while a lone release may happen where something covers
                             // it, as at the end of a drag.
                             if (CommandResult found = WidgetCentre(driver, parts, args[0], command.Down, &pixel); !found.Ok) return found;
                             // The motion goes first, so the pointer is already at the pixel when
                             // the button changes.
                             PushMouse(parts, pixel, SDL_MOUSEMOTION);
                             if (command.Down) PushMouse(parts, pixel, SDL_MOUSEBUTTONDOWN);
                             if (command.Up) PushMouse(parts, pixel, SDL_MOUSEBUTTONUP);
                             runner.RunOneFrame();
                             return CommandResult::Success();
                           });
  }

  driver.RegisterCommand("touch-tap", "touch-tap PATH   a finger down and up at the widget's centre",
                         [&driver, parts, &runner](const Arguments& args, std::ostream&) {
                           glm::vec2 pixel{0.0f};
                           if (CommandResult found = WidgetCentre(driver, parts, args[0], true, &pixel); !found.Ok) return found;
                           // Both halves fall in one frame and the tap leaves nothing behind as
                           // held.
                           PushFinger(parts, pixel, SDL_FINGERDOWN, 1);
                           PushFinger(parts, pixel, SDL_FINGERUP, 1);
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });

  // Fingers held by the touch commands, by their number, at their last pixel.
  auto fingers = std::make_shared<std::map<int, glm::vec2>>();
  // "touch-down N PATH [DX DY]": the point is the widget's centre moved by DX and DY halves of
  // its size (right and up), so a finger can take a wheel by its rim.
  auto fingerPoint = [&driver, parts](const Arguments& args, bool mustReach, glm::vec2* pixel) {
    // The reach test applies to the widget's centre, before any offset is added.
    if (CommandResult found = WidgetCentre(driver, parts, args[1], mustReach, pixel); !found.Ok) return found;
    // The offset needs both numbers; with fewer arguments the point stays at the centre.
    if (args.size() >= 4) {
      float dx = 0.0f, dy = 0.0f;
      try {
        dx = std::stof(args[2]);
        dy = std::stof(args[3]);
      } catch (...) {
        return CommandResult::Failure("usage: touch-down|touch-move FINGER PATH [DX DY] (halves of the widget's size)");
      }
      // WidgetCentre has already resolved this path, so no error text is asked for.
      const UiNode* node = parts.Input.FreshLayout().Find(driver.FindPath(args[1], nullptr));
      // DY counts upwards while pixel rows count downwards, hence the minus. For a 200 x 100
      // widget centred at (400, 300), DX 1 and DY 0.5 add (100, -25) and give (500, 275), on its
      // right edge.
      if (node) *pixel += glm::vec2(dx, -dy) * node->Rect.Size * 0.5f;
    }
    return CommandResult::Success();
  };
  auto fingerNumber = [](const std::string& text, int* finger) {
    try {
      std::size_t used = 0;
      *finger = std::stoi(text, &used);
      // The whole text must be a number from 1 to 10, so "2x" and "11" are refused. Text that stoi
      // cannot read at all ends in the catch with the same answer.
      return used == text.size() && *finger >= 1 && *finger <= 10;
    } catch (...) {
      return false;
    }
  };
  driver.RegisterCommand("touch-down", "touch-down FINGER PATH [DX] [DY]   finger 1..10 goes down on the widget (offset in halves of its size)",
                         [parts, &runner, fingers, fingerPoint, fingerNumber](const Arguments& args, std::ostream&) {
                           int finger = 0;
                           // The count is tested first, so args[0] is not read from an empty list.
                           if (args.size() < 2 || !fingerNumber(args[0], &finger))
                             return CommandResult::Failure("usage: touch-down FINGER PATH [DX DY]");
                           // A number stands for one finger at a time: it has to be lifted with
                           // touch-up before it can go down again.
                           if (fingers->count(finger)) return CommandResult::Failure("finger " + args[0] + " is down already");
                           glm::vec2 pixel{0.0f};
                           if (CommandResult found = fingerPoint(args, true, &pixel); !found.Ok) return found;
                           // The position is recorded along with the push, because touch-move
                           // starts from it and touch-up lifts there.
                           PushFinger(parts, pixel, SDL_FINGERDOWN, finger);
                           (*fingers)[finger] = pixel;
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("touch-move", "touch-move FINGER PATH DX DY   a held finger slides to that point of the widget",
                         [parts, &runner, fingers, fingerPoint, fingerNumber](const Arguments& args, std::ostream&) {
                           int finger = 0;
                           if (args.size() < 4 || !fingerNumber(args[0], &finger))
                             return CommandResult::Failure("usage: touch-move FINGER PATH DX DY");
                           // Must precede the map's operator[] below, which would otherwise create
                           // an entry at a default position.
                           if (!fingers->count(finger)) return CommandResult::Failure("finger " + args[0] + " is not down");
                           glm::vec2 pixel{0.0f};
                           // A held finger may slide over things that cover the widget, so reach
                           // is not required.
                           if (CommandResult found = fingerPoint(args, false, &pixel); !found.Ok) return found;
                           // In a few steps, as a real finger reports its way there.
                           const glm::vec2 from = (*fingers)[finger];
                           // Evenly spaced points, the last at the target: from (100, 100) to
                           // (180, 140) they are (120, 110), (140, 120), (160, 130) and (180,
                           // 140). All four are queued for the same frame.
                           for (int i = 1; i <= 4; ++i) PushFinger(parts, from + (pixel - from) * (float(i) / 4.0f), SDL_FINGERMOTION, finger);
                           (*fingers)[finger] = pixel;
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("touch-up", "touch-up FINGER   a held finger lifts where it is",
                         [parts, &runner, fingers, fingerNumber](const Arguments& args, std::ostream&) {
                           int finger = 0;
                           if (args.empty() || !fingerNumber(args[0], &finger)) return CommandResult::Failure("usage: touch-up FINGER");
                           auto it = fingers->find(finger);
                           if (it == fingers->end()) return CommandResult::Failure("finger " + args[0] + " is not down");
                           // No widget is looked up, so a finger can be lifted even after the
                           // widget under it has gone.
                           PushFinger(parts, it->second, SDL_FINGERUP, finger);
                           // Frees the number for another touch-down.
                           fingers->erase(it);
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });

  for (const PressCommand command : {PressCommand{"key", true, true}, PressCommand{"key-down", true, false}, PressCommand{"key-up", false, true}}) {
    driver.RegisterCommand(command.Name, std::string(command.Name) + " NAME   a key event (Tab, Shift+Tab, Return, Escape, Left, W...)",
                           [parts, &runner, command](const Arguments& args, std::ostream&) {
                             SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
                             Uint16 mod = KMOD_NONE;
                             if (!ParseKey(args[0], &scancode, &mod)) return CommandResult::Failure("unknown key \"" + args[0] + "\"");
                             // Modifiers travel in the event's `mod` field only; "Shift+Tab" sends
                             // no key event for Shift itself.
                             if (command.Down) PushKey(parts, scancode, mod, true);
                             if (command.Up) PushKey(parts, scancode, mod, false);
                             runner.RunOneFrame();
                             return CommandResult::Success();
                           });
  }

  driver.RegisterCommand("pad", "pad BUTTON   a controller button pressed and let go (A, B, X, Y, Start, DPadLeft...)",
                         [&runner](const Arguments& args, std::ostream&) {
                           const SDL_GameControllerButton button = PadButtonFromName(args[0]);
                           // Refused before anything is pushed, so a misspelt name runs no frame.
                           if (button == SDL_CONTROLLER_BUTTON_INVALID) return CommandResult::Failure("unknown controller button \"" + args[0] + "\"");
                           PushPadButton(button, true);
                           PushPadButton(button, false);
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });

  driver.RegisterCommand("pad-axis", "pad-axis AXIS VALUE   LeftX, LeftY, RightX, RightY (-1..1), TriggerLeft, TriggerRight (0..1)",
                         [&runner](const Arguments& args, std::ostream&) {
                           const SDL_GameControllerAxis axis = PadAxisFromName(args[0]);
                           if (axis == SDL_CONTROLLER_AXIS_INVALID) return CommandResult::Failure("unknown controller axis \"" + args[0] + "\"");
                           float value = 0.0f;
                           try {
                             // Values out of range are not refused here, as PushPadAxis clamps
                             // them. The axis gets no event to bring it back, so a script sends 0
                             // to let it go.
                             value = std::stof(args[1]);
                           } catch (...) {
                             return CommandResult::Failure("usage: pad-axis AXIS VALUE (a number)");
                           }
                           PushPadAxis(axis, value);
                           runner.RunOneFrame();
                           return CommandResult::Success();
                         });

  driver.RegisterCommand("resize", "resize WIDTH HEIGHT   the window's size in points",
                         [parts, &runner](const Arguments& args, std::ostream&) {
                           // A wrong number of arguments or an unreadable one leaves at least one
                           // of these at 0, which the minimum size below turns into the usage
                           // message.
                           int width = 0, height = 0;
                           try {
                             if (args.size() == 2) {
                               width = std::stoi(args[0]);
                               height = std::stoi(args[1]);
                             }
                           } catch (...) {
                           }
                           if (width < 320 || height < 200) return CommandResult::Failure("usage: resize WIDTH HEIGHT (at least 320 x 200)");
                           parts.Window.Resize(width, height);
                           // A window manager may apply the size late, so up to 30 frames are run
                           // while waiting for it, stopping as soon as it matches.
                           for (int i = 0; i < 30 && parts.Window.WindowSize() != glm::ivec2(width, height); ++i) runner.RunOneFrame();
                           // One more frame, so that at least one starts with the new size in
                           // place.
                           runner.RunOneFrame();
                           if (parts.Window.WindowSize() != glm::ivec2(width, height))
                             return CommandResult::Failure("the window manager kept another size");
                           return CommandResult::Success();
                         });

  driver.RegisterQuery("ui", [parts](const Arguments&) { return UiJson(parts); });
  // Unlike "ui", this query moves the game on by the frames it profiles.
  driver.RegisterQuery("render", [parts, &runner](const Arguments& args) { return RenderProfileJson(parts, runner, args); });
  RegisterWindowMonkey(driver, parts);
}

}  // namespace dm
