#include "core/game_controller.h"

#include "core/frame_governor_setting.h"
#include "core/save_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/persistent_instance.h"
#include "platform/engine/platform_services.h"
#include "platform/files/atomic_file.h"
#include "platform/prefs/preference_store.h"

namespace dm {

GameController* GameController::Instance() {
  return EnsurePersistentInstance<GameController>(Engine::Current(), "GameController");
}

GameController* GameController::InstanceOrNull() { return FindPersistentInstanceInUse<GameController>(); }

std::filesystem::path GameController::SavePath() {
  // Appended as text, separator and all. Made afresh on each call: it costs nothing beside the
  // file access it serves, and keeps no copy that could outlive a change of data folder.
  return std::filesystem::path(Platform::PersistentDataPath().string() + std::string(kSaveFileName));
}

void GameController::ResetCrossSceneState() {
  JobTitle.reset();
  StartingLocation.reset();
  DestinationLocation.reset();
  RewardedAdFor.reset();
  ToughOrEasyMode = "Tough";
  JobRewardAmount = 0;
  CurrentJobIndex = 0;
  ThisTruckTotalFuel = 0.0f;
  TruckMaxSpeed = 0.0f;
  IsRestarting = false;
  IsFromPlay = false;
}

void GameController::OnCreate() {
  GetEngine().SetTimeScale(1.0);
  Platform::SetScreenNeverSleeps(true);
  if (!ClaimPersistentInstance(*this)) return;
  WriteFirstRunPreferences();
  ApplyFrameGovernorSetting(GetEngine());
  // A run killed mid-save leaves its temporary file behind; nothing else would ever remove it.
  if (const int removed = RemoveStaleTemporaryFiles(SavePath()); removed > 0)
    Log::Info("save", "removed " + std::to_string(removed) + " temporary file(s) left by an interrupted save");
  // The first read of the run: makes the record when there is none yet.
  ReadRecord("the save file could not be read nor moved aside; it is left untouched");
}

void GameController::WriteFirstRunPreferences() {
  PreferenceStore& prefs = PreferenceStore::Current();
  auto setString = [&](std::string_view key, std::string_view value) {
    if (!prefs.HasKey(key)) prefs.SetString(key, value);
  };
  auto setFloat = [&](std::string_view key, float value) {
    if (!prefs.HasKey(key)) prefs.SetFloat(key, value);
  };
  setString("SteeringControl", "Arrows");
  setString("Graphics", "Low");
  setString("Shadows", "Off");
  setString("AntiAliasing", "Off");
  setString("CameraFar", "400m");
  setString("ControlSide", "Left");
  setFloat("SfxVolume", 0.0f);
  setFloat("MusicVolume", -15.0f);
  setFloat("MasterVolume", 0.0f);
  setFloat("Transparency", 1.0f);
  setString("TransparencyFirstTime", "No");
  setString("IsTruckTutorial", "Yes");
}

void GameController::ResetSettings() {
  PreferenceStore& prefs = PreferenceStore::Current();
  prefs.SetString("SteeringControl", "Arrows");
  prefs.SetString("Graphics", "Low");
  prefs.SetString("Shadows", "Off");
  prefs.SetString("AntiAliasing", "Off");
  prefs.SetString("CameraFar", "400m");
  prefs.SetFloat("SfxVolume", 0.0f);
  prefs.SetFloat("MusicVolume", 0.0f);
  prefs.SetFloat("MasterVolume", 0.0f);
  prefs.SetString("ControlSide", "Left");
}

TruckGameData GameController::NewRecord() const {
  TruckGameData record;
  record.TotalCash = TotalCash;
  return record;
}

std::optional<TruckGameData> GameController::ReadRecord(std::string_view stuck) {
  SaveLoadResult loaded = SaveFile::LoadOrRecover(SavePath());
  if (loaded.record) {
    saveStatus_.Unreadable = false;
    return std::move(loaded.record);
  }
  // Said once until a read works again: every gold lookup of a frame would repeat it.
  const bool firstFailure = !saveStatus_.Unreadable;
  if (loaded.readFailed) {
    if (firstFailure) {
      Log::Warning("save", std::string(kProgressUnreadableMessage) + " (" + loaded.error + ")");
      ++saveStatus_.UnreadableEpisodes;
    }
    saveStatus_.Unreadable = true;
    return std::nullopt;
  }
  if (!loaded.mustCreate) {
    Log::Error("save", std::string(stuck) + ": " + loaded.error);
    // Nothing is written over a file that cannot be moved aside: to the player, as unreadable.
    if (firstFailure) ++saveStatus_.UnreadableEpisodes;
    saveStatus_.Unreadable = true;
    return std::nullopt;
  }
  saveStatus_.Unreadable = false;
  if (loaded.recovered) ++saveStatus_.MovedAside;
  // The file vanished or was unreadable (and is now aside): carry on from a new record, so the
  // player's next change is kept rather than lost.
  TruckGameData record = NewRecord();
  WriteRecord(record);
  return record;
}

void GameController::WriteRecord(const TruckGameData& record) {
  // Store logs its own warning with the reason; the old file stays as it was.
  SaveStoreNote note;
  const bool stored = SaveFile::Store(SavePath(), record, nullptr, &note);
  if (!stored && !saveStatus_.WriteFailing) {
    ++saveStatus_.WriteFailureEpisodes;
    saveStatus_.WriteFailureDiskFull = note.diskFull;
  }
  saveStatus_.WriteFailing = !stored;
  if (note.unsynced && !saveStatus_.Unsynced) ++saveStatus_.UnsyncedEpisodes;
  saveStatus_.Unsynced = note.unsynced;
}

void GameController::PopulateTrucksData(std::int32_t _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record || record->IsTrucksDataPopulated) return;
  record->TotalTrucks = _TotalTrucks;
  record->CurrentTruck = 0;
  record->IsTrucksDataPopulated = true;
  record->TruckUnlockedOrNot = IsTruckUnlockedOrNot;
  WriteRecord(*record);
}

void GameController::SetCurrentTruck(std::int32_t _CurrentTruck) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record) return;
  record->CurrentTruck = _CurrentTruck;
  WriteRecord(*record);
}

std::int32_t GameController::GetTruckData(std::string_view ReturnThisData) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record) return 0;
  if (ReturnThisData == "CurrentTruck") return record->CurrentTruck;
  if (ReturnThisData == "TotalTrucks") return record->TotalTrucks;
  return 0;
}

void GameController::SetUnlockThisTruck(std::int32_t _TruckNumber) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record) return;
  // A caller error (no list yet, or an index outside it) ends the operation before it writes.
  if (!record->TruckUnlockedOrNot || _TruckNumber < 0 ||
      std::size_t(_TruckNumber) >= record->TruckUnlockedOrNot->size()) {
    Log::Error("save", "SetUnlockThisTruck(" + std::to_string(_TruckNumber) +
                           "): no such truck in the garage list; nothing written");
    return;
  }
  (*record->TruckUnlockedOrNot)[std::size_t(_TruckNumber)] = true;
  WriteRecord(*record);
}

bool GameController::GetThisTruckUnlockedOrNot(std::int32_t index) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record || !record->TruckUnlockedOrNot || index < 0 ||
      std::size_t(index) >= record->TruckUnlockedOrNot->size()) {
    Log::Error("save", "GetThisTruckUnlockedOrNot(" + std::to_string(index) + "): no such truck in the garage list");
    return false;
  }
  return (*record->TruckUnlockedOrNot)[std::size_t(index)];
}

void GameController::SetTotalCash(std::int32_t _Amount) {
  std::optional<TruckGameData> record = ReadRecord();
  if (!record) return;
  record->TotalCash = _Amount;
  WriteRecord(*record);
}

void GameController::ChangeTotalCash(std::int32_t _Amount, std::string_view why) {
  const std::int32_t before = GetTotalCash();
  Log::Info("gold", std::string(why) + ": " + std::to_string(before) + " -> " + std::to_string(_Amount));
  SetTotalCash(_Amount);
}

std::int32_t GameController::GetTotalCash() {
  std::optional<TruckGameData> record = ReadRecord();
  return record ? record->TotalCash : 0;
}

}  // namespace dm
