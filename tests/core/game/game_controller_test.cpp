/*
 * Tests how the game keeps gold, trucks and first-run settings, by driving GameController and then
 * checking what reached the save file and the preference store. PlaceController puts in a
 * controller with a starting gold, which counts only when a new record is started. Launch() stands
 * for a new start over the same data, and Saved() reads the record back. The later tests hand the
 * controller damaged, unreadable and leftover files, partly with real processes and users.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/files/file_faults.h"
#include "tests/core/game/game_fixture.h"
#include "tests/core/save/byte_files.h"
#include "tests/core/save/unprivileged.h"

namespace dm::test {
namespace {

using GameControllerTest = GameFixture;

TEST_F(GameControllerTest, FirstRunCreatesTheSaveAndEveryFirstRunPreference) {
  PlaceController(500);
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (TruckGameData{500, false, 0, 0, std::nullopt}));
  EXPECT_EQ(GameController::Instance()->GetTruckData("CurrentTruck"), 0);

  struct Expected {
    const char* key;
    std::variant<std::string, float> value;
  };
  // Lists every preference a first run writes; the size check after the loop fails if another one
  // appears, so a new first-run preference needs a row here.
  const Expected table[] = {
      {"SteeringControl", "Arrows"}, {"Graphics", "Low"},   {"Shadows", "Off"},
      {"AntiAliasing", "Off"},       {"CameraFar", "400m"}, {"ControlSide", "Left"},
      {"SfxVolume", 0.0f},           {"MusicVolume", -15.0f}, {"MasterVolume", 0.0f},
      {"Transparency", 1.0f},        {"TransparencyFirstTime", "No"}, {"IsTruckTutorial", "Yes"},
  };
  for (const Expected& e : table) {
    ASSERT_TRUE(prefs->HasKey(e.key)) << e.key;
    if (const auto* s = std::get_if<std::string>(&e.value))
      EXPECT_EQ(prefs->GetString(e.key), *s) << e.key;
    else
      EXPECT_EQ(prefs->GetFloat(e.key), std::get<float>(e.value)) << e.key;
  }
  EXPECT_EQ(prefs->All().size(), std::size(table));
}

TEST_F(GameControllerTest, LaterStartsOverwriteNeitherPreferencesNorProgress) {
  PlaceController(500)->SetTotalCash(1234);
  prefs->SetString("Graphics", "High");
  prefs->SetFloat("MusicVolume", -40.0f);
  Launch();
  PlaceController(9999);
  EXPECT_EQ(prefs->GetString("Graphics"), "High");
  EXPECT_EQ(prefs->GetFloat("MusicVolume"), -40.0f);
  EXPECT_EQ(GameController::Instance()->GetTotalCash(), 1234);
}

TEST_F(GameControllerTest, AccessorMakesTheInstanceAndALaterSceneCopyRemovesItself) {
  GameController* first = GameController::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().Name(), "GameController");
  EXPECT_EQ(Saved()->TotalCash, 0);  // the accessor's object has no starting gold
  prefs->SetString("Graphics", "High");

  // The copy must neither replace the instance nor bring its 777 into the save, which stays at 0.
  PlaceController(777);  // a scene that brings its own copy
  EXPECT_EQ(GameController::Instance(), first);
  EXPECT_EQ(engine->FindObjectsOfType<GameController>().size(), 1u);
  EXPECT_EQ(Saved()->TotalCash, 0);
  EXPECT_TRUE(first->Object().SurvivesSceneLoad());
}

TEST_F(GameControllerTest, GarageListIsFilledOnceAndLookupsAreExact) {
  GameController* game = PlaceController(100);
  game->PopulateTrucksData(3, {true, false, false});
  // The first list wins: the count stays 3, not 5, and truck 1 stays locked. An unknown key such
  // as "Gold" gives 0 rather than an error.
  game->PopulateTrucksData(5, {true, true, true, true, true});
  EXPECT_EQ(game->GetTruckData("TotalTrucks"), 3);
  EXPECT_EQ(game->GetTruckData("currenttruck"), 0);
  EXPECT_EQ(game->GetTruckData("Gold"), 0);
  // Truck numbers start at 0, so 2 is the last of three; unlocking it turns true, false, false
  // into true, false, true in the file.
  game->SetUnlockThisTruck(2);
  game->SetCurrentTruck(2);
  EXPECT_TRUE(game->GetThisTruckUnlockedOrNot(2));
  EXPECT_FALSE(game->GetThisTruckUnlockedOrNot(1));
  EXPECT_EQ(game->GetTruckData("CurrentTruck"), 2);
  EXPECT_EQ(Saved()->TruckUnlockedOrNot, (std::vector<bool>{true, false, true}));
}

TEST_F(GameControllerTest, CallerErrorsEndBeforeWriting) {
  GameController* game = PlaceController(100);
  game->SetUnlockThisTruck(0);  // no garage list yet
  EXPECT_FALSE(game->GetThisTruckUnlockedOrNot(0));
  game->PopulateTrucksData(2, {true, false});
  const auto before = Saved();
  // With two trucks the valid numbers are 0 and 1, so 2 is just past the end and -1 just before
  // the start.
  game->SetUnlockThisTruck(2);
  game->SetUnlockThisTruck(-1);
  EXPECT_EQ(Saved(), before);
}

TEST_F(GameControllerTest, ResetSettingsRewritesOnlyTheSettings) {
  GameController* game = PlaceController(100);
  // Each value set here differs from what a reset or a first run would store, so a value that
  // stays was left alone.
  prefs->SetFloat("MusicVolume", -30.0f);
  prefs->SetString("Graphics", "High");
  prefs->SetFloat("Transparency", 0.4f);
  prefs->SetString("IsTruckTutorial", "No");
  prefs->SetString("Weather", "HeavyRain");
  game->ResetSettings();
  EXPECT_EQ(prefs->GetFloat("MusicVolume"), 0.0f);  // full level, not the first-run -15
  EXPECT_EQ(prefs->GetString("Graphics"), "Low");
  EXPECT_EQ(prefs->GetFloat("Transparency"), 0.4f);
  EXPECT_EQ(prefs->GetString("IsTruckTutorial"), "No");
  EXPECT_EQ(prefs->GetString("Weather"), "HeavyRain");
  EXPECT_EQ(game->GetTotalCash(), 100);
}

TEST_F(GameControllerTest, AnUnreadableSaveIsMovedAsideAndANewRecordStarts) {
  {
    // The inner block closes the stream, so the bytes are in the file before the controller opens
    // it.
    std::ofstream damaged(GameController::SavePath(), std::ios::binary);
    damaged << "not a save file";
  }
  PlaceController(500);
  EXPECT_EQ(Saved()->TotalCash, 500);
  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().find("TruckGameData.Quarnvale.unreadable-") == 0) {
      ++asides;
      std::ifstream in(entry.path());
      std::string kept((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(kept, "not a save file");
    }
  }
  EXPECT_EQ(asides, 1);
  EXPECT_GE(log.Count(Log::Level::Warning, "save"), 1);
}

TEST_F(GameControllerTest, CreationSetsTimeScaleAndKeepsTheScreenAwake) {
  // Both start at the opposite of the expected value, so the checks cannot pass unless the
  // controller acts.
  engine->SetTimeScale(0.0);
  Platform::SetScreenNeverSleeps(false);
  PlaceController(1);
  EXPECT_EQ(engine->Time().TimeScale, 1.0);
  EXPECT_TRUE(Platform::ScreenNeverSleeps());
}

// A save that cannot be opened is not a damaged one: the gold stays in the file, the player is
// told once, and nothing is written over it until a read works again.
TEST_F(GameControllerTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
  PlaceController(100)->SetTotalCash(4321);
  const std::vector<std::uint8_t> before = ReadBytes(GameController::SavePath());
  for (int errorNumber : {EACCES, EMFILE, EINTR, EIO}) {
    // A new launch for each error makes the next controller read the file afresh, and the cleared
    // log makes the expected single warning a count for this round alone.
    Launch();
    log.Clear();
    {
      ScopedFileFault fault({FileOperation::Open, errorNumber, -1, "TruckGameData"});
      // While opening fails, gold reads 0, the starting 100 is not used and neither setter reaches
      // the file.
      GameController* game = PlaceController(100);
      EXPECT_EQ(game->GetTotalCash(), 0);
      game->SetTotalCash(7);
      game->SetCurrentTruck(2);
      EXPECT_EQ(game->GetTotalCash(), 0);
      EXPECT_EQ(log.Count(Log::Level::Warning, "save", "your progress could not be read; nothing was changed"), 1)
          << errorNumber;
      EXPECT_EQ(ReadBytes(GameController::SavePath()), before) << errorNumber;
    }
    // The fault ended with the block, so the gold is found again without a new launch.
    EXPECT_EQ(GameController::Instance()->GetTotalCash(), 4321) << errorNumber;
  }
  for (const std::string& name : folder.Names()) EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
}

// The repro with real permissions: the save belongs to another user and only they may read it.
TEST_F(GameControllerTest, ASaveOnlyAnotherUserMayReadIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user to own the save";
  PlaceController(100)->SetTotalCash(4321);
  // Drops this test's own controller, so the one made inside the lambda has to open the file
  // itself.
  engine.reset();
  const std::vector<std::uint8_t> before = ReadBytes(GameController::SavePath());
  ASSERT_EQ(::chmod(GameController::SavePath().c_str(), 0600), 0);
  const int result = RunUnprivileged([&] {
    auto store = PreferenceStore::OpenInMemory();
    Engine childEngine(clock);
    PreferenceStore::Give(childEngine, store.get());
    GameController* game = GameController::Instance();
    game->SetTotalCash(7);
    const int gold = game->GetTotalCash();
    // Gives 0 for success only if gold reads 0 and the refusal was logged exactly once; the caller
    // checks that number.
    return gold == 0 && log.Count(Log::Level::Warning, "save", "Permission denied") == 1 ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(GameController::SavePath()), before);
  for (const std::string& name : folder.Names()) EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
}

TEST_F(GameControllerTest, StartUpRemovesTemporarySavesOfKilledRuns) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Waiting reaps the child, so its number no longer belongs to a process; an unreaped child would
  // still count as existing. The temporary file's name carries that number, which marks its writer
  // as gone.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = ".TruckGameData.Quarnvale.tmp-" + std::to_string(gone) + "-4";
  WriteBytes(folder / stale, {1, 2, 3});
  PlaceController(100);
  EXPECT_FALSE(std::filesystem::exists(folder / stale));
  EXPECT_EQ(Saved()->TotalCash, 100);
}

}  // namespace
}  // namespace dm::test
