// The game's flags: values are taken whole or refused with a message naming the flag and the
// value, so a typo never starts the game with something the player did not ask for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace dm {
namespace {

CommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLineSize, TakesWidthByHeightWithinTheLimits) {
  const CommandLine line = Parse({"--size", "1600x900"});
  EXPECT_EQ(line.Error, "");
  EXPECT_EQ(line.Options.WindowWidth, 1600);
  EXPECT_EQ(line.Options.WindowHeight, 900);
  const CommandLine smallest = Parse({"--size", "320x240"});
  EXPECT_EQ(smallest.Error, "");
  EXPECT_EQ(smallest.Options.WindowWidth, 320);
  EXPECT_EQ(smallest.Options.WindowHeight, 240);
  const CommandLine largest = Parse({"--size", "16384x16384"});
  EXPECT_EQ(largest.Error, "");
  EXPECT_EQ(largest.Options.WindowWidth, 16384);
}

TEST(CommandLineSize, RefusesAnythingButAWholeSize) {
  for (const char* bad : {"1280x720abc", "1280x720x2", "1280x720 ", "1280*720", "1280x", "x720", "wide", "319x240",
                          "320x239", "16385x720", "1280x16385",
                          // Past the range of int: read whole, never wrapped round to a valid size.
                          "4294967616x240", "1280x4294967536", "99999999999999999999x720",
                          // One form of number: decimal digits and nothing around them.
                          "0x500x720", " 1280x720", "1280x 720", "+1280x720", "1280x+720", "1280.0x720"}) {
    const CommandLine line = Parse({"--size", bad});
    EXPECT_EQ(line.Error, "--size needs WIDTHxHEIGHT, at least 320x240, not \"" + std::string(bad) + "\"") << bad;
    // The default size stands.
    EXPECT_EQ(line.Options.WindowWidth, 1280) << bad;
    EXPECT_EQ(line.Options.WindowHeight, 720) << bad;
  }
  EXPECT_EQ(Parse({"--size"}).Error, "--size needs a value");
}

TEST(CommandLineRunSeconds, TakesAPositiveNumberAndRefusesTheRest) {
  EXPECT_DOUBLE_EQ(Parse({"--run-seconds", "2.5"}).Options.RunSeconds, 2.5);
  EXPECT_DOUBLE_EQ(Parse({"--run-seconds", "1e1"}).Options.RunSeconds, 10.0);
  for (const char* bad : {"0", "-1", "5s", "", "inf", "nan", "fast", "0x10", " 5", "5 ", "\t5", "+5", "0x1p3"}) {
    const CommandLine line = Parse({"--run-seconds", bad});
    const std::string expected = std::string(bad).empty() ? "--run-seconds needs a value"
                                                          : "--run-seconds needs a positive number, not \"" +
                                                                std::string(bad) + "\"";
    EXPECT_EQ(line.Error, expected) << bad;
  }
  // Headless without a script or a time limit reads its script from standard input.
  const CommandLine headless = Parse({"--headless", "--run-seconds", "3"});
  EXPECT_FALSE(headless.Options.Script.has_value());
  EXPECT_EQ(Parse({"--headless"}).Options.Script, std::filesystem::path("-"));
}

// A replay plays by itself: headless it reads no script from standard input, and it takes none.
TEST(CommandLineReplay, PlaysWithoutAScript) {
  const CommandLine headless = Parse({"--headless", "--replay", "drive.dmreplay"});
  EXPECT_EQ(headless.Error, "");
  EXPECT_EQ(headless.Options.Replay, std::filesystem::path("drive.dmreplay"));
  EXPECT_FALSE(headless.Options.Script.has_value());
  EXPECT_EQ(Parse({"--replay", "a.dmreplay", "--script", "s.dms"}).Error, "--replay plays a drive by itself; it takes no --script");
}

TEST(CommandLineValues, AnOptionIsNotTakenAsTheValueOfTheOneBefore) {
  for (const char* flag : {"--data-dir", "--script", "--audio-capture", "--scene", "--size", "--run-seconds", "--replay"}) {
    const CommandLine line = Parse({flag, "--headless"});
    EXPECT_EQ(line.Error, std::string(flag) + " needs a value, not the option \"--headless\"") << flag;
  }
  // A lone dash is still standard input for a script.
  EXPECT_EQ(Parse({"--script", "-"}).Options.Script, std::filesystem::path("-"));
  EXPECT_EQ(Parse({"--data-dir", "-odd-but-a-name"}).Error, "");
}

TEST(CommandLineValues, AdvertSettingsTakeDecimalNumbersOnly) {
  EXPECT_EQ(Parse({"--ads-fill-rate", "0.5"}).Error, "");
  for (const char* bad : {"0x1", " 0.5", "0.5 ", "half"}) {
    const CommandLine line = Parse({"--ads-fill-rate", bad});
    EXPECT_EQ(line.Error, "--ads-fill-rate needs a decimal number, not \"" + std::string(bad) + "\"") << bad;
  }
}

}  // namespace
}  // namespace dm
