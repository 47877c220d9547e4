#pragma once
// Opening the store's database: pragmas, schema, health check, and moving an unreadable file
// aside so a fresh store can start without destroying what the player had.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/sqlite_handles.h"

namespace dm::prefs {

// An open store: the connection and the statements every get and set reuses. The connection is
// declared first so that it is released after its statements.
struct StoreConnection {
  DatabaseHandle db;
  StatementHandle select;
  StatementHandle upsert;
  StatementHandle selectAll;
};

// On failure returns nothing and says why in *error. A file that is not a readable store is
// moved aside and a fresh one started, unless `damaged` is given: then the file is left as it
// is and *damaged says whether that was the reason.
std::optional<StoreConnection> OpenStoreFile(const std::filesystem::path& file, std::string* error,
                                             bool* damaged = nullptr);
std::optional<StoreConnection> OpenStoreInMemory(std::string* error);

// An in-memory store holding what `file` holds, for a run whose folder cannot be written: read
// read-only, or empty when even that fails. *note says how the values were read.
std::optional<StoreConnection> CopyStoreIntoMemory(const std::filesystem::path& file, std::string* note);

// The name an unreadable store is moved to: "<file>.unreadable-<UTC yyyymmddThhmmssZ>", with
// "-2", "-3", ... added while that name is taken.
std::filesystem::path UnreadableName(const std::filesystem::path& file);

}  // namespace dm::prefs
