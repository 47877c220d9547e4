/*
 * Turns SDL events into the input state the game reads and into actions on widgets. BeginFrame has
 * to run before a frame's events; HandleEvent then sorts them, with key, pad and wheel state going
 * into InputState and presses going on to pointers_ or focus_ together with a layout. layoutFresh_
 * says whether layout_ may still serve pointer moves, and handlers that may have changed the
 * interface clear it. Mouse and fingers share one range of pointer numbers, so the same down, move
 * and up code serves both.
 */
#include "platform/window/window_input.h"

#include <algorithm>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/slider.h"
#include "platform/input/input_state.h"
#include "platform/window/input_names.h"
#include "platform/window/sdl_window.h"

namespace dm {
namespace {
constexpr int kMousePointer = 0;

// Sint16 is lopsided: -32768 / 32767 is just below -1, so the clamp brings full left to exactly
// -1. Triggers are held to 0..1.
float AxisValue(Sint16 raw, bool trigger) {
  const float value = static_cast<float>(raw) / 32767.0f;
  return trigger ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
}
}  // namespace

void WindowInput::BeginFrame() {
  InputState& state = InputState::Of(engine_);
  state.BeginFrame();
  // Carried presses go in after state.BeginFrame(), which would otherwise clear them along with
  // the last frame's input. The strings are moved from, so both vectors must be emptied before new
  // presses are added.
  for (std::string& name : carriedKeyPresses_) state.KeysPressed.insert(std::move(name));
  for (std::string& name : carriedPadPresses_) state.PadButtonsPressed.insert(std::move(name));
  carriedKeyPresses_.clear();
  carriedPadPresses_.clear();
  state.ScreenSize = window_.DrawableSize();
  layoutFresh_ = false;
}

// Rebuilds on each call, whatever layoutFresh_ says; only PointerMove checks the flag first. The
// reference is to layout_ itself, so the next call changes what it shows.
const UiLayout& WindowInput::FreshLayout() {
  layout_.Build(engine_, window_.DrawableSize());
  layoutFresh_ = true;
  return layout_;
}

// With a pixel ratio of 2, the point (100, 50) becomes the pixel (200, 100).
glm::vec2 WindowInput::ToPixels(glm::vec2 point) const { return point * window_.PixelRatio(); }
glm::vec2 WindowInput::ToPoints(glm::vec2 pixel) const { return pixel / window_.PixelRatio(); }

void WindowInput::FocusLost() {
  pointers_.CancelAll();
  // A finger still on the glass loses its number here, so its later motion and lift get -1 from
  // FingerPointer and are dropped until it touches down anew.
  fingers_.clear();
  orbitWithRightButton_ = false;
  InputState::Of(engine_).ReleaseHeld();
}

void WindowInput::HandleEvent(const SDL_Event& event) {
  InputState& state = InputState::Of(engine_);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
      const glm::vec2 pixel = ToPixels({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (down) PointerDown(kMousePointer, pixel);
        else PointerUp(kMousePointer, pixel);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        // The right button always turns the camera, over widgets too.
        orbitWithRightButton_ = down;
        // Releasing the right button must not end a drag that another pointer still holds.
        state.Dragging = down || pointers_.AnyDown();
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 pixel = ToPixels({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      // Added up, because several motion events can arrive within one frame.
      if (orbitWithRightButton_)
        state.DragDelta += ToPixels({static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      PointerMove(kMousePointer, pixel);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      state.Scroll += event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: (0.5, 0.5) in a 1920x1080 drawable
      // is the pixel (960, 540).
      const glm::vec2 pixel = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(window_.DrawableSize());
      const int pointer = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (pointer < 0) break;
      if (event.type == SDL_FINGERDOWN) PointerDown(pointer, pixel);
      if (event.type == SDL_FINGERMOTION) PointerMove(pointer, pixel);
      if (event.type == SDL_FINGERUP) {
        PointerUp(pointer, pixel);
        // Erased only after PointerUp has used the number; a later touch with the same SDL id then
        // gets a new one.
        fingers_.erase(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < state.PadAxes.size()) {
        const bool trigger = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        state.PadAxes[event.caxis.axis] = AxisValue(event.caxis.value, trigger);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
      break;
    default:
      break;
  }
}

// Numbers count up from 1 and are not reused, which keeps them apart from the mouse's 0: two
// fingers get 1 and 2, and a touch after they lift gets 3. Without create, an unknown finger gives
// -1.
int WindowInput::FingerPointer(SDL_FingerID finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int pointer = nextFinger_++;
  fingers_[finger] = pointer;
  return pointer;
}

void WindowInput::PointerDown(int pointer, glm::vec2 pixel) {
  const UiLayout& layout = FreshLayout();
  const PointerTarget target = PointerRouter::Resolve(layout, pixel);
  // Stays null when the press hits neither a button nor a slider; focus_ is told of that too. A
  // slider wins if both are set.
  SceneObject* widget = nullptr;
  if (Button* button = target.ButtonHit.Get()) widget = &button->Object();
  if (Slider* slider = target.SliderHit.Get()) widget = &slider->Object();
  focus_.PointerUsed(widget);
  pointers_.Down(layout, pointer, pixel);
  layoutFresh_ = false;
}

void WindowInput::PointerMove(int pointer, glm::vec2 pixel) {
  if (!pointers_.IsDown(pointer)) return;
  // A run of moves shares one layout, since building one per motion event would be wasted work
  // while nothing has changed.
  if (!layoutFresh_) FreshLayout();
  pointers_.Move(layout_, pointer, pixel);
}

void WindowInput::PointerUp(int pointer, glm::vec2 pixel) {
  if (!pointers_.IsDown(pointer)) return;
  pointers_.Up(FreshLayout(), pointer, pixel);
  layoutFresh_ = false;
  // A left button or finger let go while the right button still turns the camera leaves Dragging
  // on.
  InputState::Of(engine_).Dragging = InputState::Of(engine_).Dragging || orbitWithRightButton_;
}

// Records the key for the game first, then offers it to the focus navigator. Auto-repeat adds no
// new press, yet a held Tab or arrow keeps moving the focus; Escape and confirm act on the first
// press only.
void WindowInput::Key(const SDL_KeyboardEvent& key, bool down) {
  InputState& state = InputState::Of(engine_);
  const std::string name = KeyName(key.keysym.scancode);
  if (down && !key.repeat) {
    state.KeysHeld.insert(name);
    // insert reports false when the name is already in this frame's set: down, up, down in one
    // frame puts the second press in the carried list.
    if (!state.KeysPressed.insert(name).second) carriedKeyPresses_.push_back(name);
  } else if (!down) {
    state.KeysHeld.erase(name);
  }
  const bool drivingKeys = NavigationOptions::Of(engine_).DrivingKeysNavigate;
  const SDL_Scancode code = key.keysym.scancode;
  const bool confirmKey = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || (drivingKeys && code == SDL_SCANCODE_SPACE);
  if (!down) {
    if (confirmKey) focus_.ConfirmUp(FreshLayout());
    layoutFresh_ = false;
    return;
  }
  switch (code) {
    case SDL_SCANCODE_TAB:
      focus_.Next(FreshLayout(), (key.keysym.mod & KMOD_SHIFT) != 0);
      break;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
      // When the driving keys do not navigate, arrows still count as held and pressed above but
      // leave the focus alone.
      if (!drivingKeys) break;
      focus_.Move(FreshLayout(), code == SDL_SCANCODE_UP     ? NavigationDirection::Up
                                 : code == SDL_SCANCODE_DOWN ? NavigationDirection::Down
                                 : code == SDL_SCANCODE_LEFT ? NavigationDirection::Left
                                                             : NavigationDirection::Right);
      break;
    case SDL_SCANCODE_ESCAPE:
      if (!key.repeat) focus_.Back(FreshLayout());
      break;
    default:
      if (confirmKey && !key.repeat) focus_.ConfirmDown(FreshLayout());
      break;
  }
  layoutFresh_ = false;
}

// Follows the same steps as Key, but the d-pad moves the focus whatever DrivingKeysNavigate says.
// Releasing A completes the confirm that pressing it began.
void WindowInput::PadButton(SDL_GameControllerButton button, bool down) {
  InputState& state = InputState::Of(engine_);
  const std::string name = PadButtonName(button);
  if (down) {
    state.PadButtonsHeld.insert(name);
    if (!state.PadButtonsPressed.insert(name).second) carriedPadPresses_.push_back(name);
  } else {
    state.PadButtonsHeld.erase(name);
  }
  if (!down) {
    if (button == SDL_CONTROLLER_BUTTON_A) focus_.ConfirmUp(FreshLayout());
    layoutFresh_ = false;
    return;
  }
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: focus_.Move(FreshLayout(), NavigationDirection::Up); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focus_.Move(FreshLayout(), NavigationDirection::Down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focus_.Move(FreshLayout(), NavigationDirection::Left); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focus_.Move(FreshLayout(), NavigationDirection::Right); break;
    case SDL_CONTROLLER_BUTTON_A: focus_.ConfirmDown(FreshLayout()); break;
    case SDL_CONTROLLER_BUTTON_B: focus_.Back(FreshLayout()); break;
    default: break;
  }
  layoutFresh_ = false;
}

}  // namespace dm
