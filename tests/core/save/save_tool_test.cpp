/*
 * Checks the command-line tool that shows and edits saves, mostly by calling RunSaveTool in this
 * process with string streams in place of the console. Each test starts from the save of
 * GoldenWithArray and looks at the status, the two outputs and the bytes left on disk. A refused
 * command must leave the file as it was. The last test starts the built executable through the
 * shell, to check that the status reaches the process exit code.
 */
#include "tools/savetool/save_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/save_file.h"
#include "platform/engine/log.h"
#include "tests/core/save/golden_saves.h"
#include "tests/core/save/byte_files.h"
#include "tests/support/temp_folder.h"
#include "tests/core/save/unprivileged.h"

namespace dm {
namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

class SaveToolTest : public testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(file, test::GoldenWithArray()); }
  // Removes any sink that a test installed, so that it does not outlast the test.
  void TearDown() override { Log::SetSink({}); }

  ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunSaveTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  test::TempFolder folder;
  std::string file = (folder / "TruckGameData.Quarnvale").string();
};

TEST_F(SaveToolTest, ShowPrintsTheRecordAsJson) {
  ToolRun run = Tool({"show", file});
  ASSERT_EQ(run.status, 0) << run.err;
  // Both sides are parsed before the comparison, so spacing and member order do not matter.
  EXPECT_EQ(nlohmann::json::parse(run.out),
            nlohmann::json::parse(R"({"TotalCash": 500, "IsTrucksDataPopulated": true, "TotalTrucks": 3,
                                      "CurrentTruck": 1, "TruckUnlockedOrNot": [true, false, false]})"));

  test::WriteBytes(file, test::GoldenWithoutArray());
  run = Tool({"show", file});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(nlohmann::json::parse(run.out)["TruckUnlockedOrNot"].is_null());
}

TEST_F(SaveToolTest, SetChangesTheNamedMembersOnly) {
  // Array elements may be given as 0, 1, true or false, and the new array may differ in length:
  // four elements replace three here.
  ToolRun run = Tool({"set", file, "TotalCash=-20", "TruckUnlockedOrNot=0,1,true,false"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  EXPECT_EQ(SaveFile::Load(file, &error),
            (TruckGameData{-20, true, 3, 1, std::vector<bool>{false, true, true, false}}))
      << error;

  run = Tool({"set", file, "IsTrucksDataPopulated=false", "TotalTrucks=0", "CurrentTruck=2147483647",
              "TruckUnlockedOrNot=absent"});
  ASSERT_EQ(run.status, 0) << run.err;
  // TotalCash is still -20 from the first command, since this one did not name it.
  EXPECT_EQ(SaveFile::Load(file, &error), (TruckGameData{-20, false, 0, INT32_MAX, std::nullopt})) << error;

  // An empty value means an array without elements, which is not the same as "absent".
  ASSERT_EQ(Tool({"set", file, "TruckUnlockedOrNot="}).status, 0);
  EXPECT_EQ(SaveFile::Load(file, &error)->TruckUnlockedOrNot, std::vector<bool>{});
}

TEST_F(SaveToolTest, RefusesBadArgumentsAndWritesNothing) {
  // "FILE" stands for the path of the save, which is known only at run time. The value 2147483648
  // is one above the largest 32-bit signed integer.
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"set", "", "TotalCash=1"}, "cannot open"},
      {{"set", "FILE"}, "at least one MEMBER=VALUE"},
      {{"set", "FILE", "TotalCash"}, "not MEMBER=VALUE"},
      {{"set", "FILE", "TotalCash=abc"}, "bad value \"abc\" for TotalCash"},
      {{"set", "FILE", "TotalCash=2147483648"}, "32-bit signed integer"},
      {{"set", "FILE", "TotalCash=5x"}, "bad value"},
      {{"set", "FILE", "TotalCash="}, "bad value"},
      {{"set", "FILE", "IsTrucksDataPopulated=yes"}, "true or false"},
      {{"set", "FILE", "TruckUnlockedOrNot=1,2"}, "comma-separated"},
      {{"set", "FILE", "TruckUnlockedOrNot=1,,0"}, "comma-separated"},
      {{"set", "FILE", "totalcash=1"}, "unknown member \"totalcash\""},
      {{"set", "FILE", "TotalCash=1", "TotalCash=2"}, "TotalCash is given twice"},
      {{"set", "FILE", "TotalCash=1", "Bogus=2"}, "unknown member"},
      {{"show"}, "usage:"},
      {{"show", "FILE", "extra"}, "usage:"},
      {{"frobnicate", "FILE"}, "usage:"},
      {{}, "usage:"},
  };
  const auto before = test::ReadBytes(file);
  // Each case is copied because the table is const and the placeholder is replaced in place.
  for (auto args : cases) {
    for (std::string& arg : args.args)
      if (arg == "FILE") arg = file;
    const ToolRun run = Tool(args.args);
    EXPECT_NE(run.status, 0) << args.expected;
    EXPECT_NE(run.err.find(args.expected), std::string::npos) << run.err;
    // With "TotalCash=1" before "Bogus=2" this shows that all arguments are checked before
    // anything is written; the valid first one must not take effect.
    EXPECT_EQ(test::ReadBytes(file), before) << args.expected;
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"TruckGameData.Quarnvale"});
}

TEST_F(SaveToolTest, RefusesToTouchAnUnreadableFile) {
  std::vector<std::uint8_t> damaged = test::GoldenWithArray();
  // One byte after the message end makes the whole file unreadable, though the record before it is
  // intact.
  damaged.push_back(0);
  test::WriteBytes(file, damaged);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", file}, std::vector<std::string>{"set", file, "TotalCash=1"}}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("after the message end"), std::string::npos) << run.err;
    // Nothing may reach standard output, so a script cannot take part of a damaged save for a
    // result.
    EXPECT_TRUE(run.out.empty());
  }
  EXPECT_EQ(test::ReadBytes(file), damaged);
}

TEST_F(SaveToolTest, ReportsAFailedWriteAndKeepsTheFile) {
  const auto before = test::ReadBytes(file);
  ::chmod(folder.path().c_str(), 0555);
  const int result = test::RunUnprivileged([&] {
    // The failed store logs a warning; an empty sink keeps this expected one out of the test
    // output.
    Log::SetSink([](Log::Level, std::string_view, std::string_view) {});
    const ToolRun run = Tool({"set", file, "TotalCash=1"});
    // Only the returned number is tested outside, so both conditions are joined here.
    return run.status == 1 && run.err.find("cannot write") != std::string::npos ? 0 : 1;
  });
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(test::ReadBytes(file), before);
}

TEST_F(SaveToolTest, TheExecutableExitsWithTheToolsStatus) {
  // Gives the exit code, or -1 when the command did not exit normally.
  const auto shell = [](const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string tool = DM_SAVETOOL_PATH;
  EXPECT_EQ(shell(tool + " --help"), 0);
  EXPECT_EQ(shell(tool + " show '" + file + "'"), 0);
  EXPECT_EQ(shell(tool + " set '" + file + "' TotalCash=77"), 0);
  // Bad arguments give 2, while an unreadable file or a failed write gives 1 in the tests above.
  EXPECT_EQ(shell(tool + " set '" + file + "' TotalCash=lots"), 2);
  std::string error;
  // 77 shows that the third command wrote the file and that the refused fourth left it alone.
  EXPECT_EQ(SaveFile::Load(file, &error)->TotalCash, 77) << error;
}

}  // namespace
}  // namespace dm
