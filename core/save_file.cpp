#include "core/save_file.h"

#include <cerrno>
#include <thread>

#include "platform/engine/log.h"
#include "platform/files/atomic_file.h"

namespace dm {
namespace {

// Enough for every aside of one second; past it something else is wrong with the folder.
constexpr int kMaxAsideAttempts = 1000;

// How long to wait before each new try of a read that failed for a reason that passes (a full
// descriptor table, a disk that hiccuped). An interrupted call is tried again at once, a few
// more times. The total stays short: the read runs on the game's frame.
constexpr std::chrono::milliseconds kPassingErrorWaits[] = {std::chrono::milliseconds(1),
                                                           std::chrono::milliseconds(5),
                                                           std::chrono::milliseconds(20)};
constexpr int kInterruptedTries = 8;

bool Passes(int errorNumber) {
  return errorNumber == EMFILE || errorNumber == ENFILE || errorNumber == EIO || errorNumber == EAGAIN ||
         errorNumber == ENOMEM || errorNumber == EBUSY;
}

}  // namespace

std::optional<TruckGameData> SaveFile::Load(const std::filesystem::path& path, std::string* error,
                                            bool* missing, bool* readFailed) {
  if (readFailed) *readFailed = false;
  int errorNumber = 0;
  std::optional<std::vector<std::uint8_t>> bytes;
  for (int interrupted = 0, waited = 0;;) {
    bytes = ReadWholeFile(path, error, missing, kReadWholeFileLimit, &errorNumber);
    if (bytes || errorNumber == 0 || errorNumber == ENOENT) break;
    if (errorNumber == EINTR && interrupted < kInterruptedTries) {
      ++interrupted;
    } else if (Passes(errorNumber) && waited < int(std::size(kPassingErrorWaits))) {
      std::this_thread::sleep_for(kPassingErrorWaits[waited++]);
    } else {
      break;
    }
  }
  if (!bytes) {
    // A call that failed says nothing about the file's content: only a read file is judged.
    if (readFailed) *readFailed = errorNumber != 0 && errorNumber != ENOENT;
    return std::nullopt;
  }
  std::string reason;
  auto record = DecodeTruckGameData(*bytes, &reason);
  if (!record && error) *error = path.string() + " is not a readable save: " + reason;
  return record;
}

bool SaveFile::Store(const std::filesystem::path& path, const TruckGameData& record,
                     std::string* error, SaveStoreNote* note) {
  if (note) *note = {};
  std::string reason;
  bool replaced = false;
  int errorNumber = 0;
  if (WriteFileAtomically(path, EncodeTruckGameData(record), &reason, &replaced, &errorNumber)) return true;
  if (replaced) {
    if (note) note->unsynced = true;
    // The new record is what the next read sees; only a power cut could still take it back.
    Log::Warning("save", "progress saved, but the folder could not be synced: " + reason);
    return true;
  }
  Log::Warning("save", "progress not saved: " + reason);
  if (note) note->diskFull = errorNumber == ENOSPC || errorNumber == EFBIG || errorNumber == EDQUOT;
  if (error) *error = std::move(reason);
  return false;
}

SaveLoadResult SaveFile::LoadOrRecover(const std::filesystem::path& path,
                                       std::chrono::system_clock::time_point now) {
  SaveLoadResult result;
  bool missing = false;
  bool readFailed = false;
  result.record = Load(path, &result.error, &missing, &readFailed);
  if (result.record) return result;
  if (missing) {
    result.error.clear();
    result.mustCreate = true;
    return result;
  }
  if (readFailed) {
    result.readFailed = true;
    return result;
  }

  const std::string reason = result.error;
  for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
    const std::filesystem::path aside = AsidePath(path, now, attempt);
    std::string moveError;
    switch (MoveWithoutReplacing(path, aside, &moveError)) {
      case MoveResult::Moved:
        Log::Warning("save", reason + "; moved it to " + aside.string() + " and starting anew");
        result.mustCreate = true;
        result.recovered = true;
        result.asidePath = aside;
        return result;
      case MoveResult::TargetExists:
        continue;
      case MoveResult::Failed:
        result.error = reason + "; " + moveError;
        Log::Warning("save", result.error + "; leaving it in place and saving nothing");
        return result;
    }
  }
  result.error = reason + "; every aside name for this second is taken";
  Log::Warning("save", result.error + "; leaving it in place and saving nothing");
  return result;
}

std::filesystem::path SaveFile::AsidePath(const std::filesystem::path& path,
                                          std::chrono::system_clock::time_point when, int attempt) {
  return UnreadableAsideName(path, when, attempt);
}

}  // namespace dm
