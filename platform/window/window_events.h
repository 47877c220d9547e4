#pragma once
// Player input as real SDL events, pushed for the next frame to take through the same path as a
// player's: the window's automation commands and the monkey send them.
#include <SDL.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/window/window_commands.h"

namespace dm {

// Mouse motion, button down or up (`type`) at a drawable pixel.
void PushMouse(const WindowCommandParts& parts, glm::vec2 pixel, Uint32 type);
// A finger down, moving or up (`type`) at a drawable pixel.
void PushFinger(const WindowCommandParts& parts, glm::vec2 pixel, Uint32 type, SDL_FingerID finger);
// "Shift+Tab", "Alt+Return": modifiers, then the key. False when a part is unknown.
bool ParseKey(const std::string& text, SDL_Scancode* scancode, Uint16* mod);
void PushKey(const WindowCommandParts& parts, SDL_Scancode scancode, Uint16 mod, bool down);
void PushPadButton(SDL_GameControllerButton button, bool down);
void PushPadAxis(SDL_GameControllerAxis axis, float value);

}  // namespace dm
