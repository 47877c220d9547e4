/*
 * Keeps the process-wide requests and the data folder in plain globals with no locking. Setters
 * record a value that the host or the game reads back later; only the sleep setting is also pushed
 * out through a handler.
 */
#include "platform/engine/platform_services.h"

#include <malloc.h>

#include <cstdlib>

#include "platform/engine/log.h"

namespace dm::Platform {
namespace {
bool gNeverSleeps = false;
bool gQuit = false;
std::function<void(bool)> gSleepHandler;
std::filesystem::path gDataPath;
}  // namespace

void ReclaimMemory() { malloc_trim(0); }

void SetScreenNeverSleeps(bool neverSleeps) {
  gNeverSleeps = neverSleeps;
  if (gSleepHandler) gSleepHandler(neverSleeps);
}
bool ScreenNeverSleeps() { return gNeverSleeps; }
void SetScreenSleepHandler(std::function<void(bool)> handler) {
  gSleepHandler = std::move(handler);
  // Replays the current setting, so a request made before the handler was installed still reaches
  // it.
  if (gSleepHandler) gSleepHandler(gNeverSleeps);
}

void Quit() { gQuit = true; }
bool QuitRequested() { return gQuit; }
void ClearQuitRequest() { gQuit = false; }

const std::filesystem::path& PersistentDataPath() { return gDataPath; }
void SetPersistentDataPath(std::filesystem::path folder) { gDataPath = std::move(folder); }

std::filesystem::path DefaultDataPath() {
  // A variable set to nothing counts as unset, which would otherwise give a relative path.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dunmarrow";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "dunmarrow";
  return std::filesystem::current_path() / "dunmarrow-data";
}

}  // namespace dm::Platform
