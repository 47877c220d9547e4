#pragma once
// A fresh "install": an empty data folder, a preference store in it and a headless engine.
#include <memory>

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/save_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {

struct GameFixture : ::testing::Test {
  TempFolder folder{"dm_game"};
  LogCapture log;
  std::unique_ptr<PreferenceStore> prefs;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine;

  GameFixture() {
    Platform::SetPersistentDataPath(folder.path());
    Launch();
  }
  ~GameFixture() override {
    engine.reset();
  }
  // A new run of the app on the same data: new engine, reopened store, fresh static state.
  void Launch() {
    engine.reset();
    prefs = PreferenceStore::Open(folder.path(), nullptr);
    GameController::ResetCrossSceneState();
    engine = std::make_unique<Engine>(clock);
    PreferenceStore::Give(*engine, prefs.get());
  }
  // A scene-placed controller with its starting gold, as the welcome scene brings it.
  GameController* PlaceController(int startingGold) {
    Engine::BuildScope scope(*engine);
    auto* controller = engine->CreateObject("GameController")->AddComponent<GameController>();
    controller->TotalCash = startingGold;
    return controller;
  }
  std::optional<TruckGameData> Saved() { return SaveFile::Load(GameController::SavePath(), nullptr); }
};

}  // namespace dm::test
