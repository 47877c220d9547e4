// The garage's trucks as the data file gives them: the shipped file, what a good file may hold,
// and the message each kind of broken file gets.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_data.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_factory.h"
#include "platform/vehicle/truck_catalog.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

// Checks the reading of the truck catalogue, both from the shipped file and from small files
// written into a temporary folder. The written ones start from a valid two-truck document, which a
// test alters in one or more places, dumps to text and hands to ReadTruckCatalog. A good file
// yields trucks and an empty Error; a broken one yields no trucks and an Error that opens with the
// file's path. The last test goes through DefaultTruckSpecs instead, where the failure shows up in
// the log, so it swaps the asset root and the log sink for a while.
nlohmann::json GoodTruck(const std::string& name, bool unlocked) {
  return {{"Name", name}, {"BodyColour", "#B3261E"}, {"TrimColour", {0.12, 0.12, 0.13}},
          {"Length", 4.7}, {"Width", 1.78}, {"RoofHeight", 1.72}, {"RideHeight", 0.42}, {"BedLength", 1.5},
          {"Wheelbase", 2.8}, {"TrackWidth", 1.5}, {"WheelRadius", 0.36}, {"WheelWidth", 0.24},
          {"Mass", 1550}, {"PeakTorque", 215}, {"Power", 53}, {"MaxEngineRPM", 5200}, {"TopSpeed", 80},
          {"FuelCapacity", 45}, {"Grip", 1.25}, {"FourWheelDrive", true},
          {"Price", unlocked ? 0 : 1500}, {"UnlockedAtStart", unlocked}};
}

// The first truck has to be the unlocked one, since the reader refuses a file whose first truck is
// locked. The inner braces become a JSON array because their elements are objects, not pairs that
// begin with a string.
nlohmann::json GoodFile() { return {{"Trucks", {GoodTruck("Scout", true), GoodTruck("Ranger", false)}}}; }

class TruckCatalogTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    // The same path is used on each call and truncated, so a later file replaces the earlier one
    // within a test.
    const std::filesystem::path file = folder_ / "trucks.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }
  TempFolder folder_{"dm_trucks"};
};

TEST(TruckCatalog, ShippedFileGivesTheGarageLadder) {
  const TruckCatalog catalog = LoadTruckCatalog();
  // Stops the test here with the reader's own message, before any truck is indexed.
  ASSERT_EQ(catalog.Error, "");
  ASSERT_EQ(catalog.Trucks.size(), 6u);
  EXPECT_TRUE(catalog.Trucks[0].UnlockedAtStart);
  EXPECT_EQ(catalog.Trucks[0].Price, 0);
  // Starts at the second truck because each price is compared with the one before it; the
  // comparison is strict, so two equal prices fail.
  for (std::size_t i = 1; i < catalog.Trucks.size(); ++i) {
    EXPECT_FALSE(catalog.Trucks[i].UnlockedAtStart) << catalog.Trucks[i].Name << ": only the first is free";
    EXPECT_GT(catalog.Trucks[i].Price, catalog.Trucks[i - 1].Price) << catalog.Trucks[i].Name << ": cheapest first";
  }
}

TEST_F(TruckCatalogTest, ReadsEveryFieldWithCommentsAndBothColourForms) {
  nlohmann::json file = GoodFile();
  // 2250.5 and the colour channels below are exact in binary, so the float results can be compared
  // with plain equality.
  file["Trucks"][1]["Mass"] = 2250.5;
  file["Trucks"][1]["FourWheelDrive"] = false;
  // The whole number 1 among fractions checks that a channel may be written as a JSON integer.
  file["Trucks"][1]["TrimColour"] = {0.25, 0.5, 1};
  // Puts one comment form before the JSON and the other after it; a strict JSON parser would
  // reject both.
  const TruckCatalog catalog = ReadTruckCatalog(Write("// the garage\n" + file.dump(2) + "\n/* end */\n"));
  ASSERT_EQ(catalog.Error, "");
  ASSERT_EQ(catalog.Trucks.size(), 2u);
  const TruckSpec& scout = catalog.Trucks[0];
  const TruckSpec& ranger = catalog.Trucks[1];
  EXPECT_EQ(scout.Name, "Scout");
  // Scout keeps the hex form of its body colour, and Ranger's trim covers the list form.
  EXPECT_EQ(scout.BodyColour, Ui::Rgba(0xB3261E));
  EXPECT_EQ(scout.WheelRadius, 0.36f);
  EXPECT_EQ(scout.MaxEngineRPM, 5200.0f);
  EXPECT_TRUE(scout.FourWheelDrive);
  EXPECT_EQ(ranger.Mass, 2250.5f);
  EXPECT_FALSE(ranger.FourWheelDrive);
  // The list has three channels, and the fourth is expected to be filled in as an alpha of 1.
  EXPECT_EQ(ranger.TrimColour, glm::vec4(0.25f, 0.5f, 1.0f, 1.0f));
  EXPECT_EQ(ranger.Price, 1500);
  EXPECT_FALSE(ranger.UnlockedAtStart);
}

// One way to break a file. Text is a function, so the file is built when its case runs, and
// Message may be just the beginning of a longer error, because it is searched for rather than
// compared whole.
struct BrokenFile {
  const char* What;
  std::function<std::string()> Text;
  const char* Message;  // what the error must say, after the file's path
};

// Each call alters a fresh GoodFile, so a case holds only its own fault and cannot affect the next
// one.
std::string Changed(const std::function<void(nlohmann::json&)>& change) {
  nlohmann::json file = GoodFile();
  change(file);
  return file.dump();
}

TEST_F(TruckCatalogTest, BrokenFilesAreRefusedWithWhereAndWhat) {
  // Places in the messages are paths counted from 0, so /Trucks/1/Mass is the second truck's mass,
  // followed by its name in brackets. Errors about the name itself leave the brackets out. The
  // price 4294967296 is 2 to the 32nd, which would turn into a valid 0 if it were simply cut to 32
  // bits.
  const std::vector<BrokenFile> cases = {
      {"not JSON", [] { return std::string("{\n  \"Trucks\": [,]\n}"); }, "is not valid JSON ("},
      {"not an object", [] { return std::string("[]"); }, ": expected an object holding \"Trucks\", not []"},
      {"no list", [] { return std::string("{}"); }, ": /Trucks: expected a list of at least one truck"},
      {"empty list", [] { return std::string("{\"Trucks\": []}"); },
       ": /Trucks: expected a list of at least one truck"},
      {"unknown top-level field", [] { return Changed([](auto& f) { f["Truks"] = 1; }); },
       ": /Truks: unknown field; the file holds only \"Trucks\""},
      {"truck not an object", [] { return std::string("{\"Trucks\": [5]}"); },
       ": /Trucks/0: expected a truck (an object of fields), not 5"},
      {"missing field", [] { return Changed([](auto& f) { f["Trucks"][0].erase("Mass"); }); },
       ": /Trucks/0/Mass (Scout): missing; expected a number above 0"},
      {"number as text", [] { return Changed([](auto& f) { f["Trucks"][1]["Mass"] = "heavy"; }); },
       ": /Trucks/1/Mass (Ranger): expected a number above 0, not \"heavy\""},
      {"zero figure", [] { return Changed([](auto& f) { f["Trucks"][1]["FuelCapacity"] = 0; }); },
       ": /Trucks/1/FuelCapacity (Ranger): expected a number above 0, not 0"},
      {"misspelt field", [] { return Changed([](auto& f) { f["Trucks"][0]["Mas"] = 1550; }); },
       ": /Trucks/0/Mas (Scout): unknown field; a truck has Name, BodyColour, TrimColour, Length"},
      {"short hex colour", [] { return Changed([](auto& f) { f["Trucks"][0]["BodyColour"] = "#B3261"; }); },
       ": /Trucks/0/BodyColour (Scout): expected a colour: \"#RRGGBB\", or [r, g, b] from 0 to 1, not \"#B3261\""},
      {"colour channel above 1", [] { return Changed([](auto& f) { f["Trucks"][0]["TrimColour"] = {1.5, 0, 0}; }); },
       ": /Trucks/0/TrimColour (Scout): expected a colour"},
      {"flag as number", [] { return Changed([](auto& f) { f["Trucks"][0]["FourWheelDrive"] = 1; }); },
       ": /Trucks/0/FourWheelDrive (Scout): expected true or false, not 1"},
      {"negative price", [] { return Changed([](auto& f) { f["Trucks"][1]["Price"] = -1; }); },
       ": /Trucks/1/Price (Ranger): expected a whole number of gold, 0 or more, not -1"},
      {"fractional price", [] { return Changed([](auto& f) { f["Trucks"][1]["Price"] = 1500.5; }); },
       ": /Trucks/1/Price (Ranger): expected a whole number of gold"},
      {"price beyond 32 bits", [] { return Changed([](auto& f) { f["Trucks"][1]["Price"] = 4294967296u; }); },
       ": /Trucks/1/Price (Ranger): expected a whole number of gold"},
      {"empty name", [] { return Changed([](auto& f) { f["Trucks"][1]["Name"] = ""; }); },
       ": /Trucks/1/Name: expected a name (a string, not empty), not \"\""},
      {"same name twice", [] { return Changed([](auto& f) { f["Trucks"][1]["Name"] = "Scout"; }); },
       ": /Trucks/1/Name: \"Scout\" is an earlier truck's name too"},
      {"first truck locked", [] { return Changed([](auto& f) { f["Trucks"][0]["UnlockedAtStart"] = false; }); },
       ": /Trucks/0/UnlockedAtStart: the first truck must be unlocked at start"},
  };
  for (const BrokenFile& broken : cases) {
    const std::filesystem::path file = Write(broken.Text());
    const TruckCatalog catalog = ReadTruckCatalog(file);
    // One fault refuses the whole file: the intact truck beside the broken one must not come
    // through either.
    EXPECT_TRUE(catalog.Trucks.empty()) << broken.What;
    // rfind with position 0 can match only at the very start, so this is a starts-with test for
    // the path.
    EXPECT_EQ(catalog.Error.rfind(file.string(), 0), 0u) << broken.What << ": " << catalog.Error;
    EXPECT_NE(catalog.Error.find(broken.Message), std::string::npos)
        << broken.What << "\n  said:     " << catalog.Error << "\n  expected: " << broken.Message;
  }
}

TEST_F(TruckCatalogTest, SyntaxErrorNamesTheLine) {
  // The stray comma after "Scout" stands on the third line of this text, counting from 1.
  const TruckCatalog catalog = ReadTruckCatalog(Write("{\n  \"Trucks\": [\n    {\"Name\": \"Scout\",}\n  ]\n}"));
  EXPECT_NE(catalog.Error.find("line 3"), std::string::npos) << catalog.Error;
}

TEST_F(TruckCatalogTest, MissingFileIsLoggedAndGivesNoTrucks) {
  const std::filesystem::path shipped = Assets::Root();
  // The temporary folder is empty, so data/trucks.json cannot be opened below it.
  Assets::SetRoot(folder_.path());
  std::vector<std::string> errors;
  // The sink refers to the local list of errors, so it has to be removed before this test returns.
  Log::SetSink([&](Log::Level level, std::string_view category, std::string_view message) {
    if (level == Log::Level::Error) errors.push_back("[" + std::string(category) + "] " + std::string(message));
  });
  const std::vector<TruckSpec> trucks = DefaultTruckSpecs();
  // Sink and root are put back before the checks, because a failing ASSERT returns at once and
  // would leave both changed for later tests.
  Log::SetSink({});
  Assets::SetRoot(shipped);

  EXPECT_TRUE(trucks.empty());
  // Must hold before errors[0] is read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "[vehicle] no garage trucks: cannot open " + (folder_.path() / "data/trucks.json").string() +
                           " (no such file)");
}

}  // namespace
}  // namespace dm::test
