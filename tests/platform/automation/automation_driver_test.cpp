// The driver's own output: whatever bytes a script or a game string carries, every line it
// prints is valid JSON, and a bad line fails as a line instead of ending the run.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/automation/automation_driver.h"
#include "platform/host/headless_runner.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

struct DriverOutput : EngineFixture {
  HeadlessRunner runner{*engine, clock, 1.0 / 60.0};
  AutomationDriver driver{*engine, runner};
  std::ostringstream out;

  DriverOutput() {
    // A game string that is not UTF-8, as a save file or a shared link may hold.
    driver.RegisterQuery("raw", [](const AutomationDriver::Arguments&) { return nlohmann::json{{"name", "Pick\xffup"}}; });
  }
  // The lines printed since the last call.
  std::string TakeOutput() {
    std::string text = out.str();
    out.str("");
    return text;
  }
};

TEST_F(DriverOutput, BytesThatAreNotUtf8AreReplacedAndTheNextLinesStillRun) {
  // An unknown command quotes its name in the error line.
  EXPECT_FALSE(driver.RunLine("\xff\xfe", out));
  EXPECT_EQ(TakeOutput(), "{\"error\":\"line 1: \xEF\xBF\xBD\xEF\xBF\xBD: unknown command \\\"\xEF\xBF\xBD\xEF\xBF\xBD\\\" "
                          "(try \\\"help\\\")\"}\n");
  // A failing check whose message quotes the bad text.
  EXPECT_FALSE(driver.RunLine("expect-log \"not\xc3 there\"", out));
  EXPECT_NE(TakeOutput().find("nothing logged containing \\\"not\xEF\xBF\xBD there\\\""), std::string::npos);
  // Echo and print carry it through.
  EXPECT_TRUE(driver.RunLine("echo caf\xe9", out));
  EXPECT_EQ(TakeOutput(), "{\"echo\":\"caf\xEF\xBF\xBD\"}\n");
  EXPECT_TRUE(driver.RunLine("print raw", out));
  EXPECT_EQ(TakeOutput(), "{\"name\":\"Pick\xEF\xBF\xBDup\"}\n");
  // The driver goes on as before.
  EXPECT_TRUE(driver.RunLine("frames 2", out));
  EXPECT_TRUE(driver.RunLine("echo done", out));
  EXPECT_EQ(TakeOutput(), "{\"echo\":\"done\"}\n");
  EXPECT_EQ(engine->Time().FrameCount, 2);
}

TEST_F(DriverOutput, AScriptWithABadLineEndsWithTheFailureCode) {
  std::istringstream script("echo first\nclick \"Canvas/\xff\"\necho never\n");
  EXPECT_EQ(driver.Run(script, out), 1);
  const std::string text = TakeOutput();
  EXPECT_EQ(text.find("{\"echo\":\"first\"}\n"), 0u) << text;
  EXPECT_NE(text.find("\"error\":\"line 2: click: no object at \\\"Canvas/\xEF\xBF\xBD\\\""), std::string::npos) << text;
  EXPECT_EQ(text.find("never"), std::string::npos) << text;
}

TEST_F(DriverOutput, Utf8TextIsPrintedUnchanged) {
  EXPECT_TRUE(driver.RunLine("echo Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xF0\x9F\x9A\x9A \"quoted\"", out));
  EXPECT_EQ(TakeOutput(), "{\"echo\":\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xF0\x9F\x9A\x9A quoted\"}\n");
  EXPECT_FALSE(driver.RunLine("expect-log \"Gr\xC3\xBC\xC3\x9F" "e\"", out));
  EXPECT_EQ(TakeOutput(), "{\"error\":\"line 2: expect-log: nothing logged containing \\\"Gr\xC3\xBC\xC3\x9F" "e\\\"\"}\n");
}

}  // namespace
}  // namespace dm::test
