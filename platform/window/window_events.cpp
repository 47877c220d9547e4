/*
 * Builds SDL events for mouse, touch, keyboard and controller and puts them on SDL's own queue.
 * Callers give positions in drawable pixels, and each function converts them to the unit its event
 * uses. Nothing is handled here: the events wait until a frame takes them.
 */
#include "platform/window/window_events.h"

#include <algorithm>
#include <cmath>

#include "platform/window/input_names.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_input.h"

namespace dm {

// SDL mouse events count in window points, so on a doubled display pixel 200 would become point
// 100.
void PushMouse(const WindowCommandParts& parts, glm::vec2 pixel, Uint32 type) {
  const glm::vec2 point = parts.Input.ToPoints(pixel);
  SDL_Event event{};
  if (type == SDL_MOUSEMOTION) {
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = parts.Window.Id();
    event.motion.x = static_cast<Sint32>(std::lround(point.x));
    event.motion.y = static_cast<Sint32>(std::lround(point.y));
  } else {
    event.button.type = type;
    event.button.windowID = parts.Window.Id();
    event.button.button = SDL_BUTTON_LEFT;
    // Any type but motion is taken as a left button event.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(point.x));
    event.button.y = static_cast<Sint32>(std::lround(point.y));
  }
  SDL_PushEvent(&event);
}

// Finger positions are fractions of the window: pixel 640 of 1280 becomes 0.5.
void PushFinger(const WindowCommandParts& parts, glm::vec2 pixel, Uint32 type, SDL_FingerID finger) {
  const glm::vec2 size(parts.Window.DrawableSize());
  SDL_Event event{};
  event.tfinger.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = pixel.x / size.x;
  event.tfinger.y = pixel.y / size.y;
  event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  event.tfinger.windowID = parts.Window.Id();
  SDL_PushEvent(&event);
}

// Strips modifiers from the front until only the key is left; "Shift+Tab" sets KMOD_LSHIFT and
// leaves "Tab".
bool ParseKey(const std::string& text, SDL_Scancode* scancode, Uint16* mod) {
  *mod = KMOD_NONE;
  std::string rest = text;
  // A plus at the very end is not a separator, so "Ctrl++" leaves "+" as the key name.
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "Shift") *mod |= KMOD_LSHIFT;
    else if (modifier == "Ctrl") *mod |= KMOD_LCTRL;
    else if (modifier == "Alt") *mod |= KMOD_LALT;
    else return false;
    rest = rest.substr(plus + 1);
  }
  *scancode = ScancodeFromName(rest);
  return *scancode != SDL_SCANCODE_UNKNOWN;
}

void PushKey(const WindowCommandParts& parts, SDL_Scancode scancode, Uint16 mod, bool down) {
  SDL_Event event{};
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = parts.Window.Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  // Follows the current keyboard layout, while the scancode names the physical key.
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void PushPadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.cbutton.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

void PushPadAxis(SDL_GameControllerAxis axis, float value) {
  SDL_Event event{};
  event.caxis.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = static_cast<Uint8>(axis);
  // Clamping first keeps the result within Sint16: 1 gives 32767, -1 gives -32767.
  event.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  SDL_PushEvent(&event);
}

}  // namespace dm
