// A child saves gold over and over and is killed at random moments; afterwards the save file
// and the preference store must always load, with a value the child wrote.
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
}

}  // namespace
}  // namespace dm::test
