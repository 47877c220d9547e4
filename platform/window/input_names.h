#pragma once
// The names InputState and the automation use for keys and controller buttons. Keys are named
// by SDL's scancode names without spaces ("LeftShift", "Return", "W", "Up"), so they follow
// the key's place on the keyboard, not the layout's letter.
#include <string>
#include <string_view>

#include <SDL.h>

namespace dm {

std::string KeyName(SDL_Scancode scancode);
// Case-insensitive; also "Enter" and "Esc". SDL_SCANCODE_UNKNOWN when unknown.
SDL_Scancode ScancodeFromName(std::string_view name);

// "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"; other buttons by SDL's name.
std::string PadButtonName(SDL_GameControllerButton button);
SDL_GameControllerButton PadButtonFromName(std::string_view name);  // SDL_CONTROLLER_BUTTON_INVALID when unknown
// "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight".
SDL_GameControllerAxis PadAxisFromName(std::string_view name);

}  // namespace dm
