#pragma once
// The one long-lived holder of the player's progress: it owns the save file and carries the
// cross-scene state that one scene hands to the next. Gold is never cached: every operation
// reads the whole record from disk, and every change writes the whole record back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_file.h"
#include "core/truck_game_data.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class GameController : public Component {
 public:
  // Scene settings.
  std::int32_t TotalCash = 0;  // starting gold written into a new save file
  bool IsGameOver = false;     // the drive's game-over latch

  // Cross-scene state: alive for the whole run, never stored. An absent string (never
  // written) matches no literal, not even "".
  static inline std::optional<std::string> JobTitle;
  static inline std::optional<std::string> StartingLocation;
  static inline std::optional<std::string> DestinationLocation;
  static inline std::optional<std::string> RewardedAdFor;
  static inline std::string ToughOrEasyMode = "Tough";
  static inline std::int32_t JobRewardAmount = 0;
  static inline std::int32_t CurrentJobIndex = 0;
  static inline float ThisTruckTotalFuel = 0.0f;
  static inline float TruckMaxSpeed = 0.0f;
  static inline bool IsRestarting = false;
  static inline bool IsFromPlay = false;

  // The instance; when there is none, a new object "GameController" with a controller whose
  // creation step has already run.
  static GameController* Instance();
  // The instance if one lives, without creating one.
  static GameController* InstanceOrNull();

  void PopulateTrucksData(std::int32_t _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot);
  void SetCurrentTruck(std::int32_t _CurrentTruck);
  std::int32_t GetTruckData(std::string_view ReturnThisData);
  void SetUnlockThisTruck(std::int32_t _TruckNumber);
  bool GetThisTruckUnlockedOrNot(std::int32_t index);
  void SetTotalCash(std::int32_t _Amount);
  // Every change the game itself makes to the player's gold (rewards, payments, purchases)
  // comes through here, so the log keeps a ledger an audit can hold the save against:
  // "[gold] daily reward: 500 -> 600". The line goes out before the store, so a run killed in
  // between leaves a line for a change that may not have reached the disk, never a change
  // without one.
  void ChangeTotalCash(std::int32_t _Amount, std::string_view why);
  std::int32_t GetTotalCash();
  void ResetSettings();

  // The save file's path: the data folder with the fixed name appended unchanged.
  static std::filesystem::path SavePath();
  // Back to the values at app start (tests run many "launches" in one process).
  static void ResetCrossSceneState();

  void OnCreate() override;

  // How the save file fared in its last read and store: what the player is shown.
  const SaveFileStatus& SaveStatus() const { return saveStatus_; }

 private:
  // The record on disk, or a new one when none can be read (the unreadable file is moved
  // aside first). Empty when the file could not be opened or read (the player is told, once,
  // that nothing was changed) or when an unreadable file could not be moved: then nothing may
  // be written, and `stuck` is logged as the error, followed by the reason.
  std::optional<TruckGameData> ReadRecord(
      std::string_view stuck = "the save file cannot be read nor moved aside; the change is not written");
  void WriteRecord(const TruckGameData& record);
  TruckGameData NewRecord() const;
  void WriteFirstRunPreferences();

  SaveFileStatus saveStatus_;
};

}  // namespace dm
