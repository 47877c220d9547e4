#include "core/save_file.h"

#include "platform/engine/log.h"
#include "platform/files/atomic_file.h"

namespace dm {
namespace {

// Enough for every aside of one second; past it something else is wrong with the folder.
constexpr int kMaxAsideAttempts = 1000;

}  // namespace

std::optional<TruckGameData> SaveFile::Load(const std::filesystem::path& path, std::string* error,
                                            bool* missing) {
  const auto bytes = ReadWholeFile(path, error, missing);
  if (!bytes) return std::nullopt;
  std::string reason;
  auto record = DecodeTruckGameData(*bytes, &reason);
  if (!record && error) *error = path.string() + " is not a readable save: " + reason;
  return record;
}

bool SaveFile::Store(const std::filesystem::path& path, const TruckGameData& record,
                     std::string* error) {
  std::string reason;
  if (WriteFileAtomically(path, EncodeTruckGameData(record), &reason)) return true;
  Log::Warning("save", "progress not saved: " + reason);
  if (error) *error = std::move(reason);
  return false;
}

SaveLoadResult SaveFile::LoadOrRecover(const std::filesystem::path& path,
                                       std::chrono::system_clock::time_point now) {
  SaveLoadResult result;
  bool missing = false;
  result.record = Load(path, &result.error, &missing);
  if (result.record) return result;
  if (missing) {
    result.error.clear();
    result.mustCreate = true;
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
