#include <fstream>

#include "tests/core/game/game_fixture.h"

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

  PlaceController(777);  // a scene that brings its own copy
  EXPECT_EQ(GameController::Instance(), first);
  EXPECT_EQ(engine->FindObjectsOfType<GameController>().size(), 1u);
  EXPECT_EQ(Saved()->TotalCash, 0);
  EXPECT_TRUE(first->Object().SurvivesSceneLoad());
}

TEST_F(GameControllerTest, GarageListIsFilledOnceAndLookupsAreExact) {
  GameController* game = PlaceController(100);
  game->PopulateTrucksData(3, {true, false, false});
  game->PopulateTrucksData(5, {true, true, true, true, true});
  EXPECT_EQ(game->GetTruckData("TotalTrucks"), 3);
  EXPECT_EQ(game->GetTruckData("currenttruck"), 0);
  EXPECT_EQ(game->GetTruckData("Gold"), 0);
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
  game->SetUnlockThisTruck(2);
  game->SetUnlockThisTruck(-1);
  EXPECT_EQ(Saved(), before);
}

TEST_F(GameControllerTest, ResetSettingsRewritesOnlyTheSettings) {
  GameController* game = PlaceController(100);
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
  engine->SetTimeScale(0.0);
  Platform::SetScreenNeverSleeps(false);
  PlaceController(1);
  EXPECT_EQ(engine->Time().TimeScale, 1.0);
  EXPECT_TRUE(Platform::ScreenNeverSleeps());
}

}  // namespace
}  // namespace dm::test
