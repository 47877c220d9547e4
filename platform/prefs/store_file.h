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

// On failure returns nothing and says why in *error.
std::optional<StoreConnection> OpenStoreFile(const std::filesystem::path& file, std::string* error);
std::optional<StoreConnection> OpenStoreInMemory(std::string* error);

// The name an unreadable store is moved to: "<file>.unreadable-<UTC yyyymmddThhmmssZ>", with
// "-2", "-3", ... added while that name is taken.
std::filesystem::path UnreadableName(const std::filesystem::path& file);

}  // namespace dm::prefs
