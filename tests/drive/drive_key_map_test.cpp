// The drive's key map: the shipped file reads, mistakes are named by file and field, and a
// chord goes off on its last part's press with the others held.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "drive/controls/drive_commands.h"
#include "drive/controls/drive_key_map.h"
#include "platform/assets/asset_data.h"
#include "platform/input/input_state.h"

namespace dm::test {
namespace {

// Reads and parses the shipped JSON, then small broken documents, then hand-filled input states.
// Parse yields a map or nothing, with the reason left in the error string, so the first test
// asserts on each result before using it. Every listed command must be present with a key and a
// button, and sets of names already taken catch double use. The chord test needs no file, only the
// pressed and held sets of an InputState.
TEST(DriveKeyMap, TheShippedMapGivesEveryCockpitCommandAKeyAndAControllerButton) {
  std::string error;
  const auto json = Assets::ReadJson(Assets::Root() / "data/drive_keys.json", &error);
  ASSERT_TRUE(json) << error;
  const auto map = DriveKeyMap::Parse(*json, &error);
  ASSERT_TRUE(map) << error;
  for (const char* command : {"OnPause", "Horn", "Weather", "Light", "HazardLight", "LeftIndicator", "RightIndicator",
                              "SideMirrors", "EngineStartOrStop", "SeatBelt", "Drive", "Reverse", "Camera",
                              "SpeedChangeHolder", "MiniMapBig"}) {
    SCOPED_TRACE(command);
    const auto it = std::find_if(map->Commands.begin(), map->Commands.end(), [&](const KeyCommand& c) { return c.Command == command; });
    ASSERT_NE(it, map->Commands.end());
    EXPECT_FALSE(it->Keys.empty());
    EXPECT_FALSE(it->Pad.empty());
  }
  // No key or button sends two commands, nor one the driving already uses.
  std::set<std::string> keys(map->Driving.ThrottleKeys.begin(), map->Driving.ThrottleKeys.end());
  // Driving and help names go in unchecked, so an overlap among these lists passes; only the
  // commands' own names are tested, against these and each other.
  for (const auto* list : {&map->Driving.BrakeKeys, &map->Driving.SteerLeftKeys, &map->Driving.SteerRightKeys,
                           &map->Driving.HandBrakeKeys, &map->HelpKeys})
    keys.insert(list->begin(), list->end());
  std::set<std::string> pad(map->Driving.HandBrakePadButtons.begin(), map->Driving.HandBrakePadButtons.end());
  pad.insert(map->HelpPad.begin(), map->HelpPad.end());
  for (const KeyCommand& c : map->Commands) {
    // insert gives false in second when the name was there already. Whole strings are compared, so
    // "LeftShoulder+Y" and "Y" count as two different entries.
    for (const std::string& k : c.Keys) EXPECT_TRUE(keys.insert(k).second) << k << " twice";
    for (const std::string& b : c.Pad) EXPECT_TRUE(pad.insert(b).second) << b << " twice";
  }
}

TEST(DriveKeyMap, MistakesAreNamedByFieldAndTheMapIsRefused) {
  struct Case {
    const char* Json;
    const char* Error;
  };
  const Case cases[] = {
      {R"({"drving": {}})", "data/drive_keys.json: unknown field \"drving\""},
      {R"({"driving": {"padThrottle": "Trigger"}})", "data/drive_keys.json/driving/padThrottle: one of LeftX"},
      {R"({"driving": {"throttle": "W"}})", "data/drive_keys.json/driving/throttle: a list of names"},
      {R"({"commands": [{"label": "Horn", "keys": ["H"]}]})", "data/drive_keys.json/commands/0/command"},
      {R"({"commands": [{"command": "Horn", "pad": [3]}]})", "data/drive_keys.json/commands/0/pad: a list of names"},
      {R"({"help": {"key": ["F1"]}})", "data/drive_keys.json/help: unknown field \"key\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Json);
    std::string error;
    EXPECT_FALSE(DriveKeyMap::Parse(nlohmann::json::parse(c.Json), &error));
    // rfind from position 0 can match only at the very start, so each expected text is a prefix
    // and the message may go on after it.
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
  }
}

TEST(DriveKeyMap, AChordGoesOffOnItsLastPartWithTheOthersHeld) {
  EXPECT_EQ(ChordParts("LeftShoulder+Y"), (std::vector<std::string>{"LeftShoulder", "Y"}));
  // A lone plus is a name in itself, not a separator between two empty parts.
  EXPECT_EQ(ChordParts("+"), (std::vector<std::string>{"+"}));
  InputState input;
  input.PadButtonsPressed.insert("Y");
  input.PadButtonsHeld.insert("Y");
  EXPECT_TRUE(ChordPressed("Y", input, true));
  // Y was pressed just now, but LeftShoulder is not held yet.
  EXPECT_FALSE(ChordPressed("LeftShoulder+Y", input, true));
  input.PadButtonsHeld.insert("LeftShoulder");
  EXPECT_TRUE(ChordPressed("LeftShoulder+Y", input, true));
  EXPECT_FALSE(ChordPressed("Y+LeftShoulder", input, true)) << "the held part pressed earlier does not count as pressed";
  EXPECT_FALSE(ChordPressed("Y", input, false)) << "keys and buttons are apart";
}

}  // namespace
}  // namespace dm::test
