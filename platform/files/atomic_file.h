#pragma once
// Whole-file reads and crash-safe whole-file replacement for small data files (the save file).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dm {

// Larger files are refused rather than allocated: everything read this way is a few dozen bytes.
inline constexpr std::size_t kReadWholeFileLimit = std::size_t{1} << 20;

// Replaces `path` with `bytes`: writes a temporary file in the same folder, syncs it, renames it
// over the target and syncs the folder. On failure the old file is left as it was, the temporary
// file is removed, false is returned and `error` (when given) says why. The one exception is a
// failed sync of the folder after the rename: the new content is then in place (`*replaced` is
// true), and the error says a power cut might still lose it.
// A target that is a symbolic link is followed: its target is replaced and the link stays. An
// existing target keeps its permissions (and owner, where the process may set it).
// `*errorNumber` is the errno of the call that failed (ENOSPC for a full disk), or 0.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error, bool* replaced = nullptr, int* errorNumber = nullptr);

// Removes the temporary files WriteFileAtomically left beside `path` when its process was killed
// mid-write (".<name>.tmp-<pid>-<n>" of a process that no longer runs); returns how many.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// The whole content of a regular file of at most `maxBytes` bytes (SIZE_MAX: of any size). On
// failure returns nullopt, fills `error` and sets `*missing` to whether the file simply does
// not exist, and `*errorNumber` to the errno of a failed call (open, read, stat), or 0 when
// the file was read and refused (a folder, not a regular file, too large).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::string* error,
                                                       bool* missing = nullptr,
                                                       std::size_t maxBytes = kReadWholeFileLimit,
                                                       int* errorNumber = nullptr);

enum class MoveResult { Moved, TargetExists, Failed };

// Renames `from` to `to` only when `to` does not exist yet (never replaces it). Both must be in
// the same file system. The folder is not synced: a following WriteFileAtomically in the same
// folder makes both changes durable.
MoveResult MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string* error);

// Where a file that cannot be read is moved to, so it is kept rather than written over:
// "<path>.unreadable-20261222T231500Z" in UTC for attempt 1, then "...Z-2", "...Z-3", ...
std::filesystem::path UnreadableAsideName(const std::filesystem::path& path,
                                          std::chrono::system_clock::time_point when, int attempt);

}  // namespace dm
