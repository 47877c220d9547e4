#pragma once
// The drive's key map, read from assets/data/drive_keys.json: which keys and controller parts
// drive the truck, which key and controller button send each cockpit command (a name of
// PlayController.OnBtnClick), and what opens the help overlay. A binding is one key or button,
// or a chord "LeftShoulder+Y" (the parts before the last are held, the last is pressed).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vehicle/player_driver_input.h"

namespace dm {

struct KeyCommand {
  std::string Command;  // sent to PlayController.OnBtnClick
  std::string Label;    // its line in the help overlay
  std::vector<std::string> Keys;
  std::vector<std::string> Pad;
};

struct DriveKeyMap {
  DrivingBindings Driving;
  std::vector<KeyCommand> Commands;
  std::vector<std::string> HelpKeys{"F1"};
  std::vector<std::string> HelpPad{"Start"};

  // Reads the map; on an error says why in *error (the file's path, the field) and returns
  // nullopt.
  static std::optional<DriveKeyMap> Parse(const nlohmann::json& json, std::string* error);
  // The game's file, or the built-in driving keys with no commands when it cannot be read.
  static DriveKeyMap Load();
};

// A chord's parts: "LeftShoulder+Y" -> {"LeftShoulder", "Y"}; "+" alone is the plus key.
std::vector<std::string> ChordParts(const std::string& chord);

}  // namespace dm
