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

// Numbers past what a command can act on are refused with what was wanted, and nothing runs:
// no frame, no wait, no change of time scale.
TEST_F(DriverOutput, NumbersOutOfRangeAreRefusedWithWhatWasWanted) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"frames 1e300", "frames: N must be a whole number from 0 to 10000000, not \\\"1e300\\\""},
      {"frames 10000001", "frames: N must be a whole number from 0 to 10000000, not \\\"10000001\\\""},
      {"frames 2.5", "frames: N must be a whole number from 0 to 10000000, not \\\"2.5\\\""},
      {"frames -1", "frames: N must be a whole number from 0 to 10000000, not \\\"-1\\\""},
      {"advance 1e308", "advance: SECONDS must be a number from 0 to 86400, not \\\"1e308\\\""},
      {"advance -0.5", "advance: SECONDS must be a number from 0 to 86400, not \\\"-0.5\\\""},
      {"time-scale 1e308", "time-scale: SCALE must be a number from 0 to 100, not \\\"1e308\\\""},
      {"wait-scene Elsewhere 1e308", "wait-scene: TIMEOUT must be a number from 0 to 86400, not \\\"1e308\\\""},
      {"wait-active Canvas 1e308", "wait-active: TIMEOUT must be a number from 0 to 86400, not \\\"1e308\\\""},
      {"wait-text-contains Canvas x 1e308",
       "wait-text-contains: TIMEOUT must be a number from 0 to 86400, not \\\"1e308\\\""},
      {"slide Canvas/Slider 1e308", "slide: VALUE must be a number from -1000000000 to 1000000000, not \\\"1e308\\\""},
      {"frames lots", "frames: N must be a whole number from 0 to 10000000, not \\\"lots\\\""},
  };
  engine->SetTimeScale(1.0);
  for (const auto& c : cases) {
    EXPECT_FALSE(driver.RunLine(c.line, out)) << c.line;
    const std::string text = TakeOutput();
    EXPECT_NE(text.find(c.message), std::string::npos) << c.line << " printed " << text;
  }
  EXPECT_EQ(engine->Time().FrameCount, 0);
  EXPECT_EQ(engine->Time().TimeScale, 1.0);
  EXPECT_TRUE(driver.RunLine("frames 3", out));
  EXPECT_TRUE(driver.RunLine("advance 0.05", out));
  EXPECT_TRUE(driver.RunLine("time-scale 100", out));
  EXPECT_EQ(engine->Time().TimeScale, 100.0);
}

TEST_F(DriverOutput, AQuoteLeftOpenIsAnError) {
  EXPECT_FALSE(driver.RunLine("echo \"half quoted", out));
  EXPECT_EQ(TakeOutput(), "{\"error\":\"line 1: echo: a quote is opened and never closed\"}\n");
  // A closed quote, and an escaped one, are fine.
  EXPECT_TRUE(driver.RunLine("echo \"a b\" \\\"c", out));
  EXPECT_EQ(TakeOutput(), "{\"echo\":\"a b \\\"c\"}\n");
}

// An endless stream without line breaks, like /dev/zero: the driver stops at the line limit
// instead of reading (and holding) the stream without end.
class EndlessZeros : public std::streambuf {
 public:
  std::size_t handedOut = 0;

 protected:
  int_type underflow() override {
    std::fill(std::begin(chunk_), std::end(chunk_), '\0');
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    handedOut += sizeof chunk_;
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  char chunk_[4096];
};

TEST_F(DriverOutput, ALineLongerThanTheLimitEndsTheScript) {
  EndlessZeros zeros;
  std::istream endless(&zeros);
  EXPECT_EQ(driver.Run(endless, out), 1);
  EXPECT_EQ(TakeOutput(), "{\"error\":\"line 1: the line is longer than 65536 bytes; the script stops here\"}\n");
  EXPECT_LE(zeros.handedOut, AutomationDriver::kMaxLineBytes + 4096);

  // A line of exactly the limit is still a line.
  std::istringstream longest("echo " + std::string(AutomationDriver::kMaxLineBytes - 5, 'x') + "\n");
  EXPECT_EQ(driver.Run(longest, out), 0);
}

// Lines logged before the driver existed come first in what a script reads.
TEST_F(DriverOutput, EarlierLogLinesAreReadFirst) {
  driver.KeepEarlierLogLine(Log::Level::Warning, "save", "moved it to the side");
  Log::Info("later", "after");
  EXPECT_TRUE(driver.RunLine("print log", out));
  EXPECT_EQ(TakeOutput(),
            "{\"log\":[{\"category\":\"save\",\"level\":\"warning\",\"message\":\"moved it to the side\"},"
            "{\"category\":\"later\",\"level\":\"info\",\"message\":\"after\"}]}\n");
}

}  // namespace
}  // namespace dm::test
