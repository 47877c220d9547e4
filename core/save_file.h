#pragma once
// Reading and writing the save file whole, and what to do when a save exists but cannot be read:
// it is moved aside, never written over, and the game starts a new record.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/truck_game_data.h"

namespace dm {

// What the player is told when the save is there but cannot be read right now (permissions, an
// I/O error, no descriptors left): the file is kept as it is and nothing is written over it.
inline constexpr std::string_view kProgressUnreadableMessage = "your progress could not be read; nothing was changed";

// Appended unchanged to the app's persistent data folder (it carries its own slash).
inline constexpr std::string_view kSaveFileName = "/TruckGameData.Quarnvale";

struct SaveLoadResult {
  std::optional<TruckGameData> record;  // the stored record, when the file could be read
  // No readable record is on disk and the path is free: the caller makes a new record and
  // stores it. False when a file that could not be read could not be moved aside either;
  // then nothing may be stored at the path.
  bool mustCreate = false;
  bool recovered = false;            // an unreadable file now lies at asidePath
  // The file is there but could not be opened or read (even after a few tries): nothing about
  // its content is known, so it is neither moved nor written over.
  bool readFailed = false;
  std::filesystem::path asidePath;
  std::string error;                 // why the file could not be read, or moved aside
};

// How a store went beyond stored or not, for what the player is told.
struct SaveStoreNote {
  bool unsynced = false;  // stored, but the folder could not be synced: a power cut might lose it
  bool diskFull = false;  // not stored because the disk (or the process's file-size limit) is full
};

// What the player should know about the save file, kept by the save's one holder and read by
// whatever shows it. The counters count episodes (a first failure after a success), so a reader
// that looks now and then still sees each one once.
struct SaveFileStatus {
  // The last read could not open or read the file (or could not move an unreadable one aside):
  // nothing is written until a read works.
  bool Unreadable = false;
  std::uint32_t UnreadableEpisodes = 0;
  bool WriteFailing = false;          // the last store failed; the old file is as it was
  bool WriteFailureDiskFull = false;  // why the current run of failed stores began
  std::uint32_t WriteFailureEpisodes = 0;
  bool Unsynced = false;  // the last store is in place but its folder could not be synced
  std::uint32_t UnsyncedEpisodes = 0;
  std::uint32_t MovedAside = 0;  // files that were not a save, moved aside for a new record

  // Progress is not reaching the disk right now.
  bool NotSaving() const { return Unreadable || WriteFailing; }
};

class SaveFile {
 public:
  // The record, or nullopt with `error` saying why; `*missing` tells a file that is not there
  // from one that cannot be read, and `*readFailed` a file that could not be opened or read
  // (after brief retries of errors that pass) from one that was read and is not a save.
  static std::optional<TruckGameData> Load(const std::filesystem::path& path, std::string* error,
                                           bool* missing = nullptr, bool* readFailed = nullptr);

  // Replaces the file atomically. On failure logs a warning, fills `error` and leaves the old
  // file as it was. A save that is in place but whose folder could not be synced counts as
  // stored (with a warning saying so).
  static bool Store(const std::filesystem::path& path, const TruckGameData& record,
                    std::string* error = nullptr, SaveStoreNote* note = nullptr);

  // Load, and when the file exists and was read but is not a save, move it to a free AsidePath
  // (logging a warning with the reason) and report that a new record must be created. A file
  // that could not be opened or read is left alone (readFailed).
  static SaveLoadResult LoadOrRecover(
      const std::filesystem::path& path,
      std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

  // "<path>.unreadable-20261222T231500Z" in UTC for attempt 1, then "...Z-2", "...Z-3", ...
  static std::filesystem::path AsidePath(const std::filesystem::path& path,
                                         std::chrono::system_clock::time_point when, int attempt);
};

}  // namespace dm
