// Checks the save format against an independent implementation of it: Mono's binary formatter
// reads the files we write, and we read the files it writes. Skipped where Mono is not installed
// (Debian: mono-mcs mono-runtime).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/save_file.h"
#include "tests/core/save/byte_files.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

// Tries the PATH folders in order and returns the first executable match. An empty result means
// not found, which is also what an unset PATH gives.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    // Empty PATH entries are skipped, since joined with the program name they would give a path
    // relative to the current folder.
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Wraps a word in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'. An empty word becomes '', so it still counts as an
// argument, which the empty-array case in kCases needs.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A status of -1 means that the command did not start or did not exit normally.
struct Output {
  int status = -1;
  std::string text;  // standard output only; standard error goes to the test log
};

Output RunCommand(const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) command += Quote(word) + " ";
  Output output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  // Reads until the end of the output before pclose, so the text is complete and the command is
  // not stopped by a closed pipe.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.text.append(buffer, got);
  const int status = ::pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// The C# program is compiled once for the suite and its folder is shared through static members;
// `files` is a new folder for each test.
class MonoInterop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    mono_ = FindOnPath("mono");
    const std::string mcs = FindOnPath("mcs");
    // Leaves folder_ null, which SetUp takes as the sign to skip.
    if (mono_.empty() || mcs.empty()) return;
    folder_ = new test::TempFolder;
    program_ = (*folder_ / "nrbf_interop.exe").string();
    // A failed compilation is only recorded here; SetUp turns it into a failure of each test.
    compiled_ = RunCommand({mcs, "-nologo", "-out:" + program_,
                     std::string(DM_SOURCE_DIR) + "/tests/core/save/interop/nrbf_interop.cs"})
                    .status == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!folder_) GTEST_SKIP() << "mono or mcs not found; install the Debian packages mono-mcs and mono-runtime";
    ASSERT_TRUE(compiled_) << "mcs could not compile nrbf_interop.cs";
  }

  Output Mono(std::vector<std::string> args) {
    args.insert(args.begin(), {mono_, program_});
    return RunCommand(args);
  }

  static inline std::string mono_;
  static inline std::string program_;
  static inline bool compiled_ = false;
  static inline test::TempFolder* folder_ = nullptr;
  test::TempFolder files;
};

// Everything after the library name: the part of a file that does not depend on the writer.
std::vector<std::uint8_t> AfterLibraryName(const std::vector<std::uint8_t>& bytes) {
  // The name's length starts at byte 22: 17 header bytes, a record type and a four-byte id come
  // first. In our own files it is 0x40, so 23 + 64 = 87, the class record.
  std::size_t at = 22, length = 0;
  for (int shift = 0; at < bytes.size(); shift += 7) {
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows:
    // 0xC8 0x01 is 72 + 128 = 200.
    length |= std::size_t(bytes[at] & 0x7F) << shift;
    if ((bytes[at++] & 0x80) == 0) break;
  }
  // A name that runs past the end leaves nothing to cut, so the bytes come back whole.
  if (at + length > bytes.size()) return bytes;
  return {bytes.begin() + std::ptrdiff_t(at + length), bytes.end()};
}

// The cases cover a filled, an absent and an empty array, the last with the integer limits. The
// argument "absent" and the empty argument keep a null array apart from one of length 0.
const struct Case {
  TruckGameData record;
  std::vector<std::string> writeArgs;  // the same record for the C# side
  const char* printed;
} kCases[] = {
    {{500, true, 3, 1, std::vector<bool>{true, false, false}},
     {"500", "true", "3", "1", "1,0,0"},
     "TotalCash=500\nIsTrucksDataPopulated=true\nTotalTrucks=3\nCurrentTruck=1\nTruckUnlockedOrNot=1,0,0\n"},
    {{250, false, 0, 0, std::nullopt},
     {"250", "false", "0", "0", "absent"},
     "TotalCash=250\nIsTrucksDataPopulated=false\nTotalTrucks=0\nCurrentTruck=0\nTruckUnlockedOrNot=absent\n"},
    {{-2147483647 - 1, true, 2147483647, -1, std::vector<bool>{}},
     {"-2147483648", "true", "2147483647", "-1", ""},
     "TotalCash=-2147483648\nIsTrucksDataPopulated=true\nTotalTrucks=2147483647\nCurrentTruck=-1\n"
     "TruckUnlockedOrNot=\n"},
};

TEST_F(MonoInterop, MonoReadsOurFiles) {
  for (const Case& c : kCases) {
    const auto file = files / "ours.bin";
    ASSERT_TRUE(SaveFile::Store(file, c.record));
    const Output read = Mono({"read", file.string()});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.text, c.printed);
  }
}

TEST_F(MonoInterop, WeReadMonosFilesAndWriteTheSameBytesBesideTheLibraryName) {
  for (const Case& c : kCases) {
    const auto file = files / "mono.bin";
    std::vector<std::string> args{"write", file.string()};
    args.insert(args.end(), c.writeArgs.begin(), c.writeArgs.end());
    ASSERT_EQ(Mono(args).status, 0);

    std::string error;
    const auto record = SaveFile::Load(file, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(*record, c.record);
    const auto theirs = test::ReadBytes(file);
    // Re-encoding what we decoded must give Mono's bytes again from the class record to the
    // message end.
    EXPECT_EQ(AfterLibraryName(theirs), AfterLibraryName(EncodeTruckGameData(*record)));

    // And back: what we make of their file, they read as they wrote it.
    ASSERT_TRUE(SaveFile::Store(file, *record));
    EXPECT_EQ(Mono({"read", file.string()}).text, c.printed);
  }
}

}  // namespace
}  // namespace dm
