// The URL opener against a recording stand-in for xdg-open placed first on PATH: an accepted
// link must arrive as exactly one argument, byte for byte; a refused one must start nothing.
#include "platform/bridge/url_opener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  TempFolder folder{"dm_url"};
  LogCapture log;
  // getenv gives null for an unset variable, and a std::string must not be built from null, hence
  // the fallback.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Built from folder, so it must stay declared after it.
  std::filesystem::path record = folder.path() / "record";

  UrlOpenerTest() {
    // Writes its argument count and then each argument, every one ended by a NUL byte.
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path script = bin / "xdg-open";
    // For a link x the record holds "1", NUL, "x", NUL. Writing to a .tmp name and then moving it
    // makes the record appear in one piece. The unnamed stream closes at the end of this
    // statement, so the script is complete before anything can run it.
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$DM_XDG_RECORD.tmp\"\n"
                             "mv \"$DM_XDG_RECORD.tmp\" \"$DM_XDG_RECORD\"\n";
    // Without the execute bit a PATH search would not run the script.
    chmod(script.c_str(), 0755);
    // The old PATH stays behind the new folder because the script itself needs mv from it.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    setenv("DM_XDG_RECORD", record.c_str(), 1);
    UrlOpener::ClearHistory();
    UrlOpener::SetLaunchEnabled(true);
  }
  ~UrlOpenerTest() override {
    UrlOpener::WaitForLaunched();
    UrlOpener::SetLaunchEnabled(false);
    UrlOpener::ClearHistory();
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("DM_XDG_RECORD");
  }

  // The stand-in's arguments, or nullopt when it never ran.
  std::optional<std::vector<std::string>> Recorded() {
    UrlOpener::WaitForLaunched();
    std::ifstream in(record, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Cuts at each NUL, so an empty argument still yields an empty field. Bytes after the last NUL
    // are dropped, and the count check below then notices the loss.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      fields.push_back(bytes.substr(start, end - start));
    // The first field is the argument count: "1" followed by one link gives two fields, and 2 - 1
    // matches. A mismatch returns a marker that equals no link in the tests, so it fails the
    // comparison and cannot pass for a program that never ran.
    if (fields.empty() || std::to_string(fields.size() - 1) != fields[0]) return std::vector<std::string>{"<torn>"};
    return std::vector<std::string>(fields.begin() + 1, fields.end());
  }
};

TEST_F(UrlOpenerTest, AllowedLinksArriveAsOneUnchangedArgumentAndTheRestAreRefused) {
  // Several links embed a command that would create this file if a shell interpreted them.
  const std::string marker = (folder.path() / "pwned").string();
  struct Case {
    std::string url;
    bool opens;
  };
  // The accepted links carry quotes, spaces, shell syntax, capitals and UTF-8. The refused ones
  // cover control bytes, malformed UTF-8, other schemes, a leading dash or space, and an absent
  // host. Some literals are split because a hex escape would swallow a following letter such as b
  // or e.
  const std::vector<Case> cases = {
      {"https://dunmarrow.example/", true},
      {"http://dunmarrow.example/a page with spaces", true},
      {"https://dunmarrow.example/?q=\"double\"&r='single'", true},
      {"https://dunmarrow.example/$(touch " + marker + ")", true},
      {"https://dunmarrow.example/`touch " + marker + "`", true},
      {"https://dunmarrow.example/;touch " + marker + ";", true},
      {"https://dunmarrow.example/ && touch " + marker + " | cat > " + marker, true},
      {"https://dunmarrow.example/ --help", true},
      {"mailto:support@dunmarrow.example?subject=Player Feedback | Dunmarrow&body=", true},
      {"HTTPS://DUNMARROW.EXAMPLE/CAPS", true},
      {"https://dunmarrow.example/wagen/\xC3\xBC" "ber-stra\xC3\x9F" "e/\xE2\x9B\xB0", true},
      {"https://dunmarrow.example/\nrm -rf ~", false},
      {"https://dunmarrow.example/\r", false},
      {"https://dunmarrow.example/\ttab", false},
      {std::string("https://dunmarrow.example/\x7F"), false},
      {"https://dunmarrow.example/\xFF\xFE", false},
      {"https://dunmarrow.example/\xC0\xAF", false},  // an overlong '/'
      {"-https://dunmarrow.example/", false},
      {"--version", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(document.cookie)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"ftp://dunmarrow.example/", false},
      {" https://dunmarrow.example/", false},
      {"dunmarrow.example", false},
      {"https:", false},
      {"https:///etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A record left by the previous accepted link would make a refused one look launched. Clearing
    // the log likewise makes the warning counts belong to this link.
    std::filesystem::remove(record);
    log.Clear();
    EXPECT_EQ(UrlOpener::Open(c.url), c.opens);
    const auto recorded = Recorded();
    if (c.opens) {
      ASSERT_TRUE(recorded.has_value()) << "xdg-open was not started";
      // One element means the link was not split: "a page with spaces" cut at its blanks would
      // arrive as four arguments.
      EXPECT_EQ(*recorded, std::vector<std::string>{c.url});
      EXPECT_EQ(log.Count(Log::Level::Warning, "outreach"), 0);
    } else {
      EXPECT_FALSE(recorded.has_value()) << "a refused link started xdg-open";
      EXPECT_EQ(log.Count(Log::Level::Warning, "outreach", "refused to open"), 1);
      EXPECT_FALSE(UrlOpener::Refusal(c.url).empty());
    }
  }
  EXPECT_FALSE(std::filesystem::exists(marker)) << "a shell read one of the links";
  // No log line carries a raw line break from a link.
  for (const auto& line : log.lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos);

  // Refused links are recorded too, in call order, so history and table line up index by index.
  const std::vector<UrlOpenRecord> history = UrlOpener::History();
  ASSERT_EQ(history.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(history[i].Url, cases[i].url);
    EXPECT_EQ(history[i].Launched, cases[i].opens);
  }
}

TEST_F(UrlOpenerTest, WithLaunchingOffLinksAreOnlyRecorded) {
  UrlOpener::SetLaunchEnabled(false);
  // With launching off, the result tells whether the link was accepted; Launched in the history
  // stays false.
  EXPECT_TRUE(UrlOpener::Open("https://dunmarrow.example/privacy"));
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_FALSE(Recorded().has_value());
  const auto history = UrlOpener::History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_TRUE(history[0].Accepted);
  EXPECT_FALSE(history[0].Launched);
  EXPECT_FALSE(history[1].Accepted);
}

TEST_F(UrlOpenerTest, AMissingXdgOpenIsReportedNotThrown) {
  const std::filesystem::path empty = folder.path() / "empty";
  std::filesystem::create_directories(empty);
  setenv("PATH", empty.c_str(), 1);
  // Here Open returns false for an acceptable link because the start failed. The history keeps the
  // two apart: Accepted is true and Launched is false.
  EXPECT_FALSE(UrlOpener::Open("https://dunmarrow.example/"));
  EXPECT_EQ(log.Count(Log::Level::Warning, "outreach", "could not start xdg-open"), 1);
  ASSERT_EQ(UrlOpener::History().size(), 1u);
  EXPECT_TRUE(UrlOpener::History()[0].Accepted);
  EXPECT_FALSE(UrlOpener::History()[0].Launched);
}

}  // namespace
}  // namespace dm::test
