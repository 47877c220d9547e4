// The game binary run headless on data folders a hostile tester would hand it: unreadable,
// read-only or locked data, and scripts that ask for what cannot be done. Each run's exit code
// and words are what a player or a test's set-up relies on.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/core/save/byte_files.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

struct GameRun {
  int code = -1;
  std::string output;  // standard output and standard error together
  long maxResidentKiB = 0;
};

// Runs the game with `args` (after "--headless"), as the unprivileged user when asked.
GameRun RunGame(const std::vector<std::string>& args, bool unprivileged = false) {
  std::vector<std::string> words = {DM_GAME_PATH, "--headless"};
  if (const std::string emulator = DM_GAME_EMULATOR; !emulator.empty()) words.insert(words.begin(), emulator);
  words.insert(words.end(), args.begin(), args.end());
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], 1);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[0]);
    if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  GameRun run;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, std::size_t(got));
  ::close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.maxResidentKiB = usage.ru_maxrss;
  return run;
}

// Whether the unprivileged user can reach the game and `folder` at all: a checkout in a folder
// only its owner may enter (a private temporary clone) keeps the binary out of that user's reach,
// and then these runs say nothing about the game.
bool UnprivilegedUserReaches(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    ::_exit(::access(DM_GAME_PATH, X_OK) == 0 && ::access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct HeadlessRunTest : ::testing::Test {
  test::TempFolder folder{"dm_run"};
  std::filesystem::path data = folder / "data";
  std::filesystem::path save = data / "TruckGameData.Quarnvale";

  HeadlessRunTest() { std::filesystem::create_directory(data); }

  std::string Script(const std::string& text) {
    const std::filesystem::path path = folder / ("script-" + std::to_string(scripts_++) + ".dms");
    std::ofstream(path) << text;
    return path.string();
  }
  GameRun RunScript(const std::string& text, bool unprivileged = false) {
    return RunGame({"--data-dir", data.string(), "--script", Script(text)}, unprivileged);
  }
  // The folder and what is in it belong to the unprivileged user, as a player's own data would.
  void GiveDataAway() {
    if (::geteuid() != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
      ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
  }

 private:
  int scripts_ = 0;
};

// What start-up said is in the log a script reads, from its very first line.
TEST_F(HeadlessRunTest, AScriptSeesWhatStartUpLogged) {
  test::WriteBytes(save, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
  const GameRun run = RunScript("expect-log \"moved it to\"\nexpect-json save /TotalCash 500\n");
  EXPECT_EQ(run.code, 0) << run.output;
}

// --verbose under a script: the informational lines (the gold ledger among them) reach the
// output as they do without a script, and stay out of it without the flag.
TEST_F(HeadlessRunTest, VerboseScriptedRunsPrintInformationalLines) {
  const std::string script = Script("set-gold 700\n");
  const GameRun verbose = RunGame({"--verbose", "--data-dir", data.string(), "--script", script});
  EXPECT_EQ(verbose.code, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[gold] test set-up: 500 -> 700"), std::string::npos) << verbose.output;
  const GameRun quiet = RunGame({"--data-dir", data.string(), "--script", script});
  EXPECT_EQ(quiet.code, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("[gold]"), std::string::npos) << quiet.output;
}

TEST_F(HeadlessRunTest, ASaveOnlyAnotherUserMayReadIsToldAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  if (!UnprivilegedUserReaches(folder.path()))
    GTEST_SKIP() << "the unprivileged user cannot reach the game binary or the test folder";
  ASSERT_EQ(RunScript("expect-scene Welcome\n").code, 0);
  GiveDataAway();
  ASSERT_EQ(::chown(save.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(save.c_str(), 0600), 0);
  const std::vector<std::uint8_t> before = test::ReadBytes(save);
  const GameRun run = RunScript(
      "expect-log \"your progress could not be read; nothing was changed\"\n"
      "expect-text ProgressNotice/Banner/Text \"Your progress could not be read. Nothing was changed.\"\n"
      "expect-active ProgressNotice/Badge\n"
      "expect-json save /present false\n"
      "advance 6\n"
      "expect-active ProgressNotice/Badge\n",
      true);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(save), before);
  for (const auto& entry : std::filesystem::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
}

TEST_F(HeadlessRunTest, AReadOnlyDataFolderStartsAndSaysProgressWillNotBeSaved) {
  if (::geteuid() == 0 && !UnprivilegedUserReaches(folder.path()))
    GTEST_SKIP() << "the unprivileged user cannot reach the game binary or the test folder";
  ASSERT_EQ(RunScript("set-pref Graphics string High\n").code, 0);
  GiveDataAway();
  ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
  const GameRun run = RunScript(
      "expect-log \"progress will not be saved\"\n"
      "expect-text ProgressNotice/Banner/Text \"Progress will not be saved: the game's folder cannot be written.\"\n"
      "expect-active ProgressNotice/Badge\n"
      "expect-scene Welcome\n"
      "expect-pref Graphics High\n"
      "expect-json save /TotalCash 500\n"
      "advance 6\n"
      "expect-scene GameLoading\n"
      "expect-active ProgressNotice/Badge\n"
      "expect-json progress-notice /told/0 \"Progress will not be saved: the game's folder cannot be written.\"\n",
      true);
  ::chmod(data.c_str(), 0755);
  EXPECT_EQ(run.code, 0) << run.output;
}

// A set-up step that does not happen fails the script: here another program holds the store.
TEST_F(HeadlessRunTest, AFailedSetPrefEndsTheRunWithTheFailureCode) {
  ASSERT_EQ(RunScript("expect-scene Welcome\n").code, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "preferences.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const GameRun run = RunScript("set-pref Graphics string High\necho never\n");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("set-pref: \\\"Graphics\\\" could not be stored; it keeps its previous value"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("never"), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, ScriptsThatCannotBeRunAreRefused) {
  const GameRun folderScript = RunGame({"--data-dir", data.string(), "--script", folder.path().string()});
  EXPECT_EQ(folderScript.code, 2) << folderScript.output;
  EXPECT_NE(folderScript.output.find("cannot run the script " + folder.path().string() + ": it is a folder"),
            std::string::npos)
      << folderScript.output;

  // Input without line breaks is refused at the line limit, without reading on.
  const GameRun zeros = RunGame({"--data-dir", data.string(), "--script", "/dev/zero"});
  EXPECT_EQ(zeros.code, 1) << zeros.output;
  EXPECT_NE(zeros.output.find("line 1: the line is longer than 65536 bytes"), std::string::npos) << zeros.output;
  EXPECT_LT(zeros.maxResidentKiB, 512 * 1024);

  const GameRun quote = RunScript("echo \"never closed\necho never\n");
  EXPECT_EQ(quote.code, 1) << quote.output;
  EXPECT_NE(quote.output.find("line 1: echo: a quote is opened and never closed"), std::string::npos) << quote.output;
}

TEST_F(HeadlessRunTest, PositionsAndDurationsOutOfRangeAreRefused) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"truck-place 1e308 0 0", "truck-place: X must be a number from -100000 to 100000, not \\\"1e308\\\""},
      {"truck-place 0 -1e308 0", "truck-place: Z must be a number from -100000 to 100000, not \\\"-1e308\\\""},
      {"drive 1 0 1e308", "drive: throttle and brake go from 0 to 1, steer from -1 to 1, seconds from 0 to 86400"},
  };
  for (const auto& c : cases) {
    const GameRun run = RunGame({"--data-dir", data.string(), "--scene", "TestDrive", "--script",
                                 Script(std::string("expect-scene TestDrive\n") + c.line + "\n")});
    if (run.output.find("\"TestDrive\" is not in the build") != std::string::npos) GTEST_SKIP() << "no test drive";
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("line 2: ") + c.message), std::string::npos) << run.output;
  }
}

TEST_F(HeadlessRunTest, BadOptionValuesStopBeforeStartUp) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--size", "4294967616x240"}, "--size needs WIDTHxHEIGHT, at least 320x240, not \"4294967616x240\""},
      {{"--data-dir", "--verbose"}, "--data-dir needs a value, not the option \"--verbose\""},
      {{"--run-seconds", "0x10"}, "--run-seconds needs a positive number, not \"0x10\""},
      {{"--run-seconds", " 5"}, "--run-seconds needs a positive number, not \" 5\""},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.args);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace dm
