#pragma once
// The drive's recordings: what a drive starts from (its random seeds, the cross-scene state
// the menu handed over, the save file and the preferences), the hash of where it ends (truck
// pose, the load's poses, fuel and gold), saving the drive so far into the data folder, and
// setting a recording's start back up to play it.
#include <filesystem>
#include <optional>
#include <string>

namespace dm {

class Engine;
struct ReplayRecording;

// Called while the drive scene is built: draws the drive's seeds and starts recording it (in a
// replay, keeps the recorded seeds and records nothing).
void BeginDriveRecording(Engine& engine);

// Sets the recording's start back up (in the scratch data folder of the replay) and builds its
// scene. False and why when the recording is not of a drive this build knows.
bool BeginDriveReplay(Engine& engine, const ReplayRecording& recording, std::string* error);

// 16 hex digits over the truck's pose, the load's poses, the fuel and the gold.
std::string DriveStateHash(Engine& engine);

// The drive so far as a file: `to`, or "Drives/drive-YYYYMMDD-HHMMSS.dmreplay" in the data
// folder. The written path, or nullopt and why.
std::optional<std::filesystem::path> SaveLastDrive(Engine& engine, std::string* error,
                                                   const std::optional<std::filesystem::path>& to = std::nullopt);

}  // namespace dm
