/*
 * Plays random input into the running game for a given time and reports what it did. For each
 * frame the command lets a Monkey push SDL events and then runs the frame, which takes them
 * through the same path as a player's. Held keys and a long mouse press are frame counters that
 * Act runs down before choosing anything new. All choices after the seed come from one generator,
 * so adding, removing or reordering a draw changes what an old seed replays.
 */
#include "platform/window/window_monkey.h"

#include <SDL.h>

#include <array>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/slider.h"
#include "platform/host/frame_runner.h"
#include "platform/input/ui_layout.h"
#include "platform/window/input_names.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_events.h"
#include "platform/window/window_input.h"

namespace dm {
namespace {

// What a player's hands reach: the keys the game and its menus answer to and a few it does not.
constexpr std::array kKeys = {"Tab",  "Shift+Tab", "Return", "Escape", "Up", "Down", "Left", "Right", "W",  "A",
                              "S",    "D",         "Space",  "E",      "L",  "H",    "C",    "M",     "R",  "I",
                              "Q",    "Z",         "X",      "B",      "1",  "2",    "3",    "4",     "7",  "Backspace",
                              "LeftShift", "F1",   "F2",     "F3",     "F5", "Alt+Return"};
constexpr std::array kPadButtons = {SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
                                    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
                                    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
                                    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                    SDL_CONTROLLER_BUTTON_LEFTSTICK};
// PadAxis draws from this list and LetGoOfEverything centres the same list, so an axis added here
// is also put back to rest.
constexpr std::array kPadAxes = {SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
                                 SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY,
                                 SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

class Monkey {
 public:
  // Keeps a reference to parts, which must outlive the monkey; the command's own captured copy
  // does.
  Monkey(const WindowCommandParts& parts, std::uint32_t seed) : parts_(parts), random_(seed) {}

  // Input for one frame, pushed before it runs.
  void Act() {
    // Releases come first, so a key that falls due now can be drawn again in the same frame.
    LetGoOfWhatIsDue();
    // The limits are running totals out of 100: 30 click, 8 drag, 12 tap, 18 key, 10 pad button, 8
    // pad axis, and 14 do nothing. A roll of 45 passes 30 and 38 and taps.
    const int roll = Uniform(0, 99);
    if (roll < 30) Click();
    else if (roll < 38) Drag();
    else if (roll < 50) Tap();
    else if (roll < 68) Key();
    else if (roll < 78) PadButton();
    else if (roll < 86) PadAxis();
    // The rest of the frames let time pass, so sequences, panels and the drive can run.
  }
  // Nothing stays held after the monkey (a key still down would steer the next command's frames).
  void LetGoOfEverything() {
    // These calls only queue events; a frame has to run afterwards for the game to see them.
    for (auto& [scancode, frames] : heldKeys_) PushKey(parts_, scancode, KMOD_NONE, false);
    heldKeys_.clear();
    if (mouseHeldFrames_ > 0) PushMouse(parts_, mouseAt_, SDL_MOUSEBUTTONUP);
    mouseHeldFrames_ = 0;
    for (const SDL_GameControllerAxis axis : kPadAxes) PushPadAxis(axis, 0.0f);
  }
  const std::map<std::string, int>& Counts() const { return counts_; }

 private:
  // Both ends are included here, hence the size() - 1 at the callers. The float overload leaves
  // out its upper end. Both arguments must have the same type, or the call is ambiguous.
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  // A widget a player could press now (three times in four), else any pixel.
  glm::vec2 Target() {
    const glm::vec2 size(parts_.Window.DrawableSize());
    if (Uniform(0, 3) > 0) {
      // Built anew, because the last frame may have opened or closed a panel.
      const UiLayout& layout = parts_.Input.FreshLayout();
      std::vector<glm::vec2> centres;
      for (const UiNode& node : layout.Nodes()) {
        const bool pressable = (node.ButtonPart && node.ButtonPart->CanInteract()) ||
                               (node.SliderPart && node.SliderPart->CanInteract());
        if (pressable && node.Rect.Size.x > 0.0f && node.Rect.Size.y > 0.0f) centres.push_back(node.Rect.Center());
      }
      if (!centres.empty()) {
        const glm::vec2 centre = centres[std::size_t(Uniform(0, int(centres.size()) - 1))];
        // The centre of a widget partly off screen can lie outside the window, so it is pulled to
        // the nearest edge; in a 1280 wide window x stays within 0..1279. With no pressable
        // widget, control falls through to the random pixel below.
        return glm::clamp(centre, glm::vec2(0.0f), size - 1.0f);
      }
    }
    return {Uniform(0.0f, size.x - 1.0f), Uniform(0.0f, size.y - 1.0f)};
  }

  void Click() {
    // A long press is still down; a second one would overwrite its counter and position. The
    // skipped click is not counted.
    if (mouseHeldFrames_ > 0) return;
    mouseAt_ = Target();
    PushMouse(parts_, mouseAt_, SDL_MOUSEMOTION);
    PushMouse(parts_, mouseAt_, SDL_MOUSEBUTTONDOWN);
    // Mostly a click; sometimes a long press that lets go a few frames later.
    if (Uniform(0, 4) == 0) {
      // Act counts this down from the next frame on: a 2 set in frame 10 becomes 1 in frame 11 and
      // 0 in frame 12, where the release is pushed before that frame runs.
      mouseHeldFrames_ = Uniform(2, 40);
    } else {
      PushMouse(parts_, mouseAt_, SDL_MOUSEBUTTONUP);
    }
    ++counts_["clicks"];
  }

  void Drag() {
    const glm::vec2 size(parts_.Window.DrawableSize());
    glm::vec2 at = Target();
    PushMouse(parts_, at, SDL_MOUSEMOTION);
    PushMouse(parts_, at, SDL_MOUSEBUTTONDOWN);
    // The whole drag, from press to release, is queued for a single frame, with 1 to 6 jumps
    // between. Each jump is clamped, so a move of -150 from x = 100 ends at 0.
    for (int step = Uniform(1, 6); step > 0; --step) {
      at = glm::clamp(at + glm::vec2(Uniform(-200.0f, 200.0f), Uniform(-120.0f, 120.0f)), glm::vec2(0.0f), size - 1.0f);
      PushMouse(parts_, at, SDL_MOUSEMOTION);
    }
    PushMouse(parts_, at, SDL_MOUSEBUTTONUP);
    ++counts_["drags"];
  }

  void Tap() {
    const glm::vec2 first = Target();
    PushFinger(parts_, first, SDL_FINGERDOWN, 1);
    // A second finger at once, now and then, as a player holding the phone with both hands.
    if (Uniform(0, 3) == 0) {
      const glm::vec2 second = Target();
      // Finger 2 lands and lifts while finger 1 is still down. Such a tap counts under both
      // twoFingerTaps and taps.
      PushFinger(parts_, second, SDL_FINGERDOWN, 2);
      PushFinger(parts_, second, SDL_FINGERUP, 2);
      ++counts_["twoFingerTaps"];
    }
    PushFinger(parts_, first, SDL_FINGERUP, 1);
    ++counts_["taps"];
  }

  void Key() {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    Uint16 mod = KMOD_NONE;
    if (!ParseKey(kKeys[std::size_t(Uniform(0, int(kKeys.size()) - 1))], &scancode, &mod)) return;
    // Already down from an earlier frame: its countdown runs on undisturbed.
    if (heldKeys_.count(scancode)) return;
    PushKey(parts_, scancode, mod, true);
    // Driving keys are held for a while; the rest pressed and let go.
    if (Uniform(0, 2) == 0) {
      // One press in three is held, whichever key was drawn, for 2 to 120 frames. The others go
      // down and up within one frame and still register, as WindowInput keeps presses apart from
      // held keys.
      heldKeys_[scancode] = Uniform(2, 120);
    } else {
      PushKey(parts_, scancode, mod, false);
    }
    ++counts_["keys"];
  }

  void PadButton() {
    const SDL_GameControllerButton button = kPadButtons[std::size_t(Uniform(0, int(kPadButtons.size()) - 1))];
    PushPadButton(button, true);
    PushPadButton(button, false);
    ++counts_["padButtons"];
  }

  void PadAxis() {
    const SDL_GameControllerAxis axis = kPadAxes[std::size_t(Uniform(0, int(kPadAxes.size()) - 1))];
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // One time in four the axis returns to rest; otherwise a trigger gets 0 to 1 and a stick -1 to
    // 1. The monkey leaves it there until it draws that axis again or finishes.
    PushPadAxis(axis, Uniform(0, 3) == 0 ? 0.0f : Uniform(trigger ? 0.0f : -1.0f, 1.0f));
    ++counts_["padAxes"];
  }

  void LetGoOfWhatIsDue() {
    for (auto it = heldKeys_.begin(); it != heldKeys_.end();) {
      if (--it->second <= 0) {
        PushKey(parts_, it->first, KMOD_NONE, false);
        // erase returns the next entry, so the loop must not advance again in this branch.
        it = heldKeys_.erase(it);
      } else {
        ++it;
      }
    }
    // The first test keeps the counter from dropping below 0, so a long press is released exactly
    // once.
    if (mouseHeldFrames_ > 0 && --mouseHeldFrames_ == 0) PushMouse(parts_, mouseAt_, SDL_MOUSEBUTTONUP);
  }

  const WindowCommandParts& parts_;
  std::mt19937 random_;
  std::map<SDL_Scancode, int> heldKeys_;
  int mouseHeldFrames_ = 0;
  glm::vec2 mouseAt_{0.0f};
  std::map<std::string, int> counts_;
};

}  // namespace

// The command keeps its own copy of parts but only a reference to the driver, which holds the
// command.
void RegisterWindowMonkey(AutomationDriver& driver, const WindowCommandParts& parts) {
  driver.RegisterCommand(
      "monkey", "monkey SECONDS [SEED]   random clicks, drags, taps, keys and controller input for that long",
      [&driver, parts](const AutomationDriver::Arguments& args, std::ostream& out) {
        if (args.empty() || args.size() > 2) return CommandResult::Failure("usage: monkey SECONDS [SEED]");
        const auto seconds = ParseFiniteNumber(args[0]);
        if (!seconds || *seconds <= 0 || *seconds > 7 * 24 * 3600)
          return CommandResult::Failure("monkey: SECONDS must be a number of seconds above 0, up to a week");
        std::uint32_t seed = std::random_device{}();
        if (args.size() == 2) {
          const auto given = ParseFiniteNumber(args[1]);
          // The range is checked before the cast, since converting a double that does not fit is
          // undefined. The last test refuses fractions: 1.5 casts to 1, which differs.
          if (!given || *given < 0 || *given > 4294967295.0 || *given != double(std::uint32_t(*given)))
            return CommandResult::Failure("monkey: SEED must be a whole number from 0 to 4294967295");
          seed = std::uint32_t(*given);
        }
        // The seed goes out first, so a run that crashes can still be replayed.
        out << nlohmann::json{{"monkeySeed", seed}}.dump() << std::endl;
        Engine& engine = driver.GetEngine();
        FrameRunner& runner = driver.Runner();
        Monkey monkey(parts, seed);
        std::set<std::string> scenes;
        const double start = engine.Time().RealTime;
        const double end = start + *seconds;
        long frames = 0;
        while (engine.Time().RealTime < end && !runner.QuitRequested()) {
          scenes.insert(engine.ActiveSceneName());
          monkey.Act();
          runner.RunOneFrame();
          ++frames;
        }
        monkey.LetGoOfEverything();
        // Delivers the releases just queued, so the next command starts with nothing held. This
        // frame is left out of frames, though its time is part of seconds.
        if (!runner.QuitRequested()) runner.RunOneFrame();
        // Starts as an object, so a run without any action prints {} and not null.
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [kind, count] : monkey.Counts()) counts[kind] = count;
        out << nlohmann::json{{"monkey",
                               {{"seed", seed},
                                {"seconds", engine.Time().RealTime - start},
                                {"frames", frames},
                                {"actions", counts},
                                {"scenes", std::vector<std::string>(scenes.begin(), scenes.end())},
                                {"quit", runner.QuitRequested()}}}}
                   .dump()
            << std::endl;
        return CommandResult::Success();
      });
}

}  // namespace dm
