#pragma once
// Process-wide platform calls the game makes: memory reclaim, keeping the screen awake, quit,
// and the persistent data folder. The window host installs handlers; headless records them.
#include <filesystem>
#include <functional>

namespace dm::Platform {

// Gives memory no longer in use back to the system (after heavy scene work).
void ReclaimMemory();

void SetScreenNeverSleeps(bool neverSleeps);
bool ScreenNeverSleeps();
void SetScreenSleepHandler(std::function<void(bool neverSleeps)> handler);

// Asks the host to end the run after the current frame.
void Quit();
bool QuitRequested();
void ClearQuitRequest();

const std::filesystem::path& PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path folder);
// $XDG_DATA_HOME/dunmarrow, or ~/.local/share/dunmarrow.
std::filesystem::path DefaultDataPath();

}  // namespace dm::Platform
