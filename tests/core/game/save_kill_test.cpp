// A child saves gold over and over and is killed at random moments; afterwards the save file
// and the preference store must always load, with a value the child wrote.
#include <cstdio>
#include <set>

#include "tests/core/game/game_fixture.h"
#include "tests/support/kill_loop.h"

namespace dm::test {
namespace {

TEST(SaveKillLoop, SaveAndPreferencesSurviveKillsMidWrite) {
  TempFolder folder{"dm_kill"};
  Platform::SetPersistentDataPath(folder.path());
  {
    auto prefs = PreferenceStore::Open(folder.path(), nullptr);
    SimulatedClock clock;
    Engine engine(clock);
    PreferenceStore::Give(engine, prefs.get());
    GameController::Instance()->SetTotalCash(0);
  }

  // Kills between making the temporary file and the rename leave it behind. Each start-up
  // removes those of runs before it, so a name seen after one round is gone after the next.
  const auto temporaryFiles = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with(".TruckGameData.Quarnvale.tmp-"))
        names.insert(entry.path().filename().string());
    return names;
  };
  std::set<std::string> leftBefore;
  int roundsLeavingOne = 0;

  KillLoopOptions options;
  options.rounds = 200;
  const KillLoopSummary summary = RunKillLoop(
      options,
      [&](KillLoopChannel& channel) {
        auto prefs = PreferenceStore::Open(folder.path(), nullptr);
        SimulatedClock clock;
        Engine engine(clock);
        PreferenceStore::Give(engine, prefs.get());
        GameController* game = GameController::Instance();
        int gold = game->GetTotalCash();
        channel.Ready();
        for (;;) {
          ++gold;
          game->SetTotalCash(gold);
          prefs->SetInt("LastGold", gold);
          channel.Report(gold);
        }
      },
      [&](const KillRound& round) -> std::string {
        // A child killed during its own start-up may not have reached the clean-up yet; one that
        // got under way has.
        std::set<std::string> left = temporaryFiles();
        if (round.waitedForReady) {
          for (const std::string& name : left)
            if (leftBefore.count(name)) return name + " was left by an earlier run and not removed at start-up";
        } else {
          left.insert(leftBefore.begin(), leftBefore.end());
        }
        if (left.size() > leftBefore.size() || (round.waitedForReady && !left.empty())) ++roundsLeavingOne;
        leftBefore = left;
        std::string error;
        const auto saved = SaveFile::Load(GameController::SavePath(), &error);
        if (!saved) return "the save file did not load: " + error;
        auto prefs = PreferenceStore::Open(folder.path(), &error);
        if (!prefs) return "the preferences did not open: " + error;
        const std::int64_t gold = saved->TotalCash;
        const std::int64_t stored = prefs->GetInt("LastGold");
        // The reported value was written in full; the kill may have caught the next one.
        if (round.hasReported && (gold < round.lastReported || gold > round.lastReported + 1))
          return "gold " + std::to_string(gold) + " after last reported " + std::to_string(round.lastReported);
        if (round.hasReported && (stored < round.lastReported || stored > round.lastReported + 1))
          return "preference " + std::to_string(stored) + " after last reported " + std::to_string(round.lastReported);
        return "";
      });
  EXPECT_EQ(summary.failure, "") << "seed " << summary.seed;
  EXPECT_GT(summary.killed, 150);

  std::printf("%d of %d kills left a temporary save file behind\n", roundsLeavingOne, summary.killed);
  {
    auto prefs = PreferenceStore::Open(folder.path(), nullptr);
    SimulatedClock clock;
    Engine engine(clock);
    PreferenceStore::Give(engine, prefs.get());
    GameController::Instance();
  }
  EXPECT_EQ(temporaryFiles().size(), 0u);
}

}  // namespace
}  // namespace dm::test
