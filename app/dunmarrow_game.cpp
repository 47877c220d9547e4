/*
 * Assembles the description through which a host runs the game. DunmarrowGame only fills in names
 * and callbacks; scenes and automation are registered when the host calls them with its engine or
 * driver. Most automation comes from the individual modules, while the "save" and
 * "progress-notice" queries are built here from small JSON helpers.
 */
#include "app/dunmarrow_game.h"

#include "ads/ads_automation.h"
#include "core/game_controller.h"
#include "core/progress_notice.h"
#include "core/save_file.h"
#include "core/truck_game_data_json.h"
#include "drive/drive_replay.h"
#include "drive/drive_scene.h"
#include "menu/menu_automation.h"
#include "menu/menu_scene.h"
#include "platform/automation/automation_driver.h"
#include "platform/datetime/clock_automation.h"
#include "platform/scene/scene_automation.h"
#include "platform/scene/scene_reload_key.h"
#include "startup/startup_scenes.h"
#include "tutorial/tutorial_automation.h"
#include "tutorial/tutorial_scene.h"
#ifdef DM_HAVE_TEST_DRIVE
#include "tools/test_drive/test_drive_scene.h"
#include "tools/test_drive/world_preview_scene.h"
#endif

namespace dm {
namespace {

// Reads the save file afresh on each query, so it shows what is stored, not progress still held in
// memory.
nlohmann::json SaveRecordJson() {
  std::string error;
  bool missing = false;
  const auto record = SaveFile::Load(GameController::SavePath(), &error, &missing);
  // "missing" and "reason" are passed on as the loader set them, so a script can tell an absent
  // file from one that failed to load.
  if (!record) return {{"present", false}, {"missing", missing}, {"reason", error}};
  nlohmann::json j = {{"present", true}};
  // Adds the record's fields to the same object, beside "present".
  PutTruckGameDataFields(*record, j);
  return j;
}

// What the player has been told about their progress this run, and what is up now.
nlohmann::json ProgressNoticeJson() {
  const ProgressNotice* notice = ProgressNotice::InstanceOrNull();
  if (!notice) return {{"present", false}};
  return {{"present", true}, {"showing", notice->Showing()}, {"badge", notice->BadgeShown()}, {"told", notice->Told()}};
}

}  // namespace

GameDescription DunmarrowGame() {
  GameDescription game;
  game.Name = "Dunmarrow";
  game.Version = DM_VERSION;
  // The default start; the command line carries its own FirstScene for a run that begins
  // elsewhere.
  game.FirstScene = kWelcomeSceneName;
  game.RegisterScenes = [](Engine& engine) {
    // Registration order counts here, as the scenes share resources; keep the play scene ahead of
    // the menu.
    InstallSceneReloadKey(engine);
    RegisterStartupScenes(engine);
    // Before the menu: the trucks' resources carry the drive's additions.
    RegisterPlayModeScene(engine);
    RegisterPlayTutorialScene(engine);
    RegisterMenuScene(engine);
#ifdef DM_HAVE_TEST_DRIVE
    RegisterTestDriveScene(engine);
    RegisterWorldPreviewScene(engine);
#endif
  };
  game.BeginReplay = BeginDriveReplay;
  game.ReplayStateHash = DriveStateHash;
  game.RegisterAutomation = [](AutomationDriver& driver) {
    RegisterAdsAutomation(driver);
    RegisterClockAutomation(driver);
    RegisterDriveAutomation(driver);
    RegisterMenuAutomation(driver);
    RegisterSceneAutomation(driver);
    RegisterTutorialAutomation(driver);
#ifdef DM_HAVE_TEST_DRIVE
    // The same macro guards the test-drive headers, scenes and automation, so the three blocks
    // have to change together.
    RegisterTestDriveAutomation(driver);
    RegisterWorldPreviewAutomation(driver);
#endif
    driver.RegisterQuery("save", [](const AutomationDriver::Arguments&) { return SaveRecordJson(); });
    driver.RegisterQuery("progress-notice", [](const AutomationDriver::Arguments&) { return ProgressNoticeJson(); });
  };
  return game;
}

}  // namespace dm
