/*
 * Turns the key map's JSON into a DriveKeyMap in one pass that stops at the first error. Parse
 * walks the three sections with small helpers: OnlyKeys rejects unknown fields, Strings and Axis
 * fill one field each, and each writes its reason, with the field's path, to one shared error
 * string. A field left out keeps the struct's built-in value. Load wraps Parse and logs the error,
 * so its callers get a map in either case. ChordParts stands apart and splits a binding at its
 * plus signs.
 */
#include "drive/controls/drive_key_map.h"

#include "platform/assets/asset_data.h"
#include "platform/engine/log.h"

namespace dm {
namespace {

constexpr const char* kFile = "data/drive_keys.json";

std::optional<PadAxis> ParseAxis(const std::string& name) {
  static const std::pair<const char*, PadAxis> axes[] = {{"LeftX", PadAxis::LeftX},
                                                         {"LeftY", PadAxis::LeftY},
                                                         {"RightX", PadAxis::RightX},
                                                         {"RightY", PadAxis::RightY},
                                                         {"TriggerLeft", PadAxis::TriggerLeft},
                                                         {"TriggerRight", PadAxis::TriggerRight}};
  for (const auto& [axisName, axis] : axes)
    if (name == axisName) return axis;
  return std::nullopt;
}

// A missing key is no error and leaves the built-in names in place; a list that is present
// replaces them whole, so an empty list removes the binding. A failure midway leaves *out half
// filled, but Parse then drops its map and never hands that list on.
bool Strings(const nlohmann::json& object, const char* key, std::vector<std::string>* out, const std::string& at,
             std::string* error) {
  if (!object.contains(key)) return true;
  const nlohmann::json& list = object[key];
  if (!list.is_array()) {
    *error = at + "/" + key + ": a list of names";
    return false;
  }
  out->clear();
  for (const nlohmann::json& item : list) {
    if (!item.is_string()) {
      *error = at + "/" + key + ": a list of names, found " + item.dump();
      return false;
    }
    out->push_back(item.get<std::string>());
  }
  return true;
}

bool Axis(const nlohmann::json& object, const char* key, PadAxis* out, const std::string& at, std::string* error) {
  if (!object.contains(key)) return true;
  // A value that is not a string takes the same path as an unknown name, so both give the one
  // message with the value found.
  const std::optional<PadAxis> axis = object[key].is_string() ? ParseAxis(object[key].get<std::string>()) : std::nullopt;
  if (!axis) {
    *error = at + "/" + key + ": one of LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight; found " + object[key].dump();
    return false;
  }
  *out = *axis;
  return true;
}

// Catches a misspelt field, which the other helpers would pass over as merely missing: "steerLeft"
// written "steerleft" would otherwise leave the default keys without a word.
bool OnlyKeys(const nlohmann::json& object, std::initializer_list<const char*> known, const std::string& at,
              std::string* error) {
  for (const auto& [key, value] : object.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) {
      std::string list;
      for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      *error = at + ": unknown field \"" + key + "\"; expected one of " + list;
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> ChordParts(const std::string& chord) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < chord.size()) {
    // The search starts one past the part's first character, so a plus in that place is the key
    // itself and no part is empty. "A++" gives "A" and then "+": the plus at 1 ends "A", and the
    // part from 2 on runs to the end.
    std::size_t plus = chord.find('+', start + 1);
    if (plus == std::string::npos) plus = chord.size();
    parts.push_back(chord.substr(start, plus - start));
    start = plus + 1;
  }
  return parts;
}

std::optional<DriveKeyMap> DriveKeyMap::Parse(const nlohmann::json& json, std::string* error) {
  DriveKeyMap map;
  if (!json.is_object()) {
    *error = std::string(kFile) + ": an object of driving, commands and help";
    return std::nullopt;
  }
  const std::string at = kFile;
  if (!OnlyKeys(json, {"driving", "commands", "help"}, at, error)) return std::nullopt;
  if (json.contains("driving")) {
    const nlohmann::json& d = json["driving"];
    const std::string dat = at + "/driving";
    if (!d.is_object() || !OnlyKeys(d, {"throttle", "brake", "steerLeft", "steerRight", "handBrake", "padThrottle",
                                        "padBrake", "padSteer", "padHandBrake"}, dat, error)) {
      // OnlyKeys has already said why when a field is unknown; an empty error here means the value
      // was no object. This holds only if the caller passes in an empty string.
      if (error->empty()) *error = dat + ": an object";
      return std::nullopt;
    }
    DrivingBindings& b = map.Driving;
    if (!Strings(d, "throttle", &b.ThrottleKeys, dat, error) || !Strings(d, "brake", &b.BrakeKeys, dat, error) ||
        !Strings(d, "steerLeft", &b.SteerLeftKeys, dat, error) ||
        !Strings(d, "steerRight", &b.SteerRightKeys, dat, error) ||
        !Strings(d, "handBrake", &b.HandBrakeKeys, dat, error) ||
        !Strings(d, "padHandBrake", &b.HandBrakePadButtons, dat, error) ||
        !Axis(d, "padThrottle", &b.ThrottleAxis, dat, error) || !Axis(d, "padBrake", &b.BrakeAxis, dat, error) ||
        !Axis(d, "padSteer", &b.SteerAxis, dat, error))
      return std::nullopt;
  }
  if (json.contains("commands")) {
    if (!json["commands"].is_array()) {
      *error = at + "/commands: a list of {command, label, keys, pad}";
      return std::nullopt;
    }
    for (std::size_t i = 0; i < json["commands"].size(); ++i) {
      const nlohmann::json& c = json["commands"][i];
      const std::string cat = at + "/commands/" + std::to_string(i);
      if (!c.is_object() || !OnlyKeys(c, {"command", "label", "keys", "pad"}, cat, error)) {
        if (error->empty()) *error = cat + ": an object of command, label, keys, pad";
        return std::nullopt;
      }
      KeyCommand command;
      if (!c.contains("command") || !c["command"].is_string() || c["command"].get<std::string>().empty()) {
        *error = cat + "/command: the cockpit command's name";
        return std::nullopt;
      }
      command.Command = c["command"].get<std::string>();
      // With no label, the help line falls back on the command's own name.
      command.Label = c.value("label", command.Command);
      if (!Strings(c, "keys", &command.Keys, cat, error) || !Strings(c, "pad", &command.Pad, cat, error))
        return std::nullopt;
      map.Commands.push_back(std::move(command));
    }
  }
  if (json.contains("help")) {
    const nlohmann::json& h = json["help"];
    if (!h.is_object() || !OnlyKeys(h, {"keys", "pad"}, at + "/help", error) ||
        !Strings(h, "keys", &map.HelpKeys, at + "/help", error) || !Strings(h, "pad", &map.HelpPad, at + "/help", error)) {
      if (error->empty()) *error = at + "/help: an object of keys and pad";
      return std::nullopt;
    }
  }
  return map;
}

DriveKeyMap DriveKeyMap::Load() {
  std::string error;
  // Both steps write to the same error, so the log line below tells either why the file could not
  // be read or which field was wrong.
  if (std::optional<nlohmann::json> json = Assets::ReadJson(Assets::Root() / kFile, &error))
    if (std::optional<DriveKeyMap> map = Parse(*json, &error)) return *map;
  Log::Error("controls", "the drive's keys: " + error + "; only the built-in driving keys work");
  return DriveKeyMap{};
}

}  // namespace dm
