// A writer killed with SIGKILL at random moments never leaves a value it did not write, never
// loses a set that had returned, and never leaves a store that fails to open.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "tests/support/kill_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

// Long enough to span several pages, so a torn write would show as a mix of two labels.
std::string LabelFor(int32_t n) {
  return "label " + std::to_string(n) + " " + std::string(3000 + size_t(n % 7) * 1000, char('a' + n % 26));
}

// Sets "Counter" = n and then "Label" = LabelFor(n), for n counting up from the stored counter;
// reports n once both sets have returned. Ready comes after the first pair, so a round that
// waited for it must find the counter advanced.
void WriteForever(const std::filesystem::path& folder, test::KillLoopChannel& channel) {
  auto store = PreferenceStore::Open(folder, nullptr);
  if (!store) _exit(3);
  int32_t n = store->GetInt("Counter");
  // A writer killed between its two sets left the label one behind; catch up first, or the
  // next kill could leave it two behind.
  if (store->GetString("Label") != LabelFor(n)) store->SetString("Label", LabelFor(n));
  const auto writeNext = [&] {
    ++n;
    store->SetInt("Counter", n);
    store->SetString("Label", LabelFor(n));
    channel.Report(n);
  };
  writeNext();
  channel.Ready();
  for (;;) writeNext();
}

TEST(PreferenceKillLoopTest, EveryKillLeavesAValueTheWriterWrote) {
  test::TempFolder folder("dm_prefs_kill");
  int32_t previous = 0;
  const auto check = [&](const test::KillRound& round) -> std::string {
    test::LogCapture log;
    std::string error;
    auto store = PreferenceStore::Open(folder.path(), &error);
    if (!store) return "the store did not open: " + error;
    if (!log.lines().empty()) return "opening logged: " + log.lines().front().message;
    const int32_t counter = store->GetInt("Counter");
    if (counter < previous) return "the counter went back from " + std::to_string(previous) + " to " + std::to_string(counter);
    if (round.waitedForReady && !round.hasReported) return "the writer said it was ready before writing";
    if (round.hasReported && counter < round.lastReported) {
      return "a set that had returned was lost: reported " + std::to_string(round.lastReported) + ", stored " +
             std::to_string(counter);
    }
    if (round.hasReported && counter > round.lastReported + 1) return "the counter is ahead of anything written";
    const std::string label = store->GetString("Label");
    // The label is set after the counter, so it is the counter's or the one before.
    const bool labelFits = label == LabelFor(counter) || (counter > 0 && label == LabelFor(counter - 1)) ||
                           (counter == 0 && label.empty());
    if (!labelFits) return "label " + label.substr(0, 24) + "... does not belong to counter " + std::to_string(counter);
    previous = counter;
    return "";
  };

  const test::KillLoopSummary summary = test::RunKillLoop(
      {}, [&](test::KillLoopChannel& channel) { WriteForever(folder.path(), channel); }, check);

  ASSERT_EQ(summary.failure, "") << "seed " << summary.seed;
  EXPECT_EQ(summary.killed, 200);
  RecordProperty("FinalCounter", previous);
}

}  // namespace
}  // namespace dm
