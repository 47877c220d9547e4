/*
 * Translates between SDL's key, button and axis codes and the names used for them in text. Lookups
 * by name ignore case by lowering the text before comparing it. Key names come from SDL itself and
 * are gathered into a map on first use; button names come from a fixed table, with SDL's own names
 * as the fallback.
 */
#include "platform/window/input_names.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace dm {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Built once, on the first call. Codes without a name are skipped, so an empty text finds nothing,
// and emplace keeps the lowest code when two share a name. The two aliases are added last and by
// assignment, so they win over any entry of the same name.
const std::map<std::string, SDL_Scancode>& ScancodesByName() {
  static const std::map<std::string, SDL_Scancode> names = [] {
    std::map<std::string, SDL_Scancode> map;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
      const std::string name = KeyName(static_cast<SDL_Scancode>(code));
      if (!name.empty()) map.emplace(Lower(name), static_cast<SDL_Scancode>(code));
    }
    map["enter"] = SDL_SCANCODE_RETURN;
    map["esc"] = SDL_SCANCODE_ESCAPE;
    return map;
  }();
  return names;
}

struct PadName {
  SDL_GameControllerButton Button;
  const char* Name;
};
// Both button lookups try this table before SDL, whose own names differ in places: "DPadUp" here
// is "dpup" there.
constexpr PadName kPadNames[] = {
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LeftStick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightStick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "DPadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DPadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DPadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DPadRight"},
};

}  // namespace

// Removing the spaces turns "Left Shift" into "LeftShift".
std::string KeyName(SDL_Scancode scancode) {
  std::string name = SDL_GetScancodeName(scancode);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// Spaces in the given name are not removed: "leftshift" is found, "Left Shift" is not.
SDL_Scancode ScancodeFromName(std::string_view name) {
  const auto& names = ScancodesByName();
  const auto it = names.find(Lower(name));
  return it == names.end() ? SDL_SCANCODE_UNKNOWN : it->second;
}

std::string PadButtonName(SDL_GameControllerButton button) {
  for (const PadName& entry : kPadNames)
    if (entry.Button == button) return entry.Name;
  const char* sdlName = SDL_GameControllerGetStringForButton(button);
  return sdlName ? sdlName : "";
}

// Names outside the table go to SDL in lower case, the form of its own names, so "dpup" is
// understood as well as "DPadUp".
SDL_GameControllerButton PadButtonFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (const PadName& entry : kPadNames)
    if (Lower(entry.Name) == lower) return entry.Button;
  return SDL_GameControllerGetButtonFromString(lower.c_str());
}

SDL_GameControllerAxis PadAxisFromName(std::string_view name) {
  static const std::map<std::string, SDL_GameControllerAxis> axes = {
      {"leftx", SDL_CONTROLLER_AXIS_LEFTX},   {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
      {"rightx", SDL_CONTROLLER_AXIS_RIGHTX}, {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
      {"triggerleft", SDL_CONTROLLER_AXIS_TRIGGERLEFT}, {"triggerright", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
  };
  const auto it = axes.find(Lower(name));
  return it == axes.end() ? SDL_CONTROLLER_AXIS_INVALID : it->second;
}

}  // namespace dm
