#include "platform/prefs/store_file.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/log.h"
#include "platform/files/atomic_file.h"
#include "platform/prefs/store_schema.h"

namespace dm::prefs {
namespace fs = std::filesystem;
namespace {

// Why a connection could not be set up, and whether the file's contents are to blame (then it
// is moved aside) or the surroundings are (missing folder, permissions, a lock: left alone).
struct SetupFailure {
  bool damaged = false;
  std::string reason;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
  return std::string(sqlite3_errmsg(db)) + " (SQLite code " + std::to_string(rc) + ")";
}

bool IsLockedOut(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs sql to its end, keeping the first column of its first row in *firstValue.
int RunOnce(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementHandle statement(raw);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// As RunOnce, trying again while another copy of the game holds the lock. The busy timeout
// covers most waits, but SQLite gives up at once, without waiting, where waiting could deadlock
// (two first launches both switching the new file to WAL): those are tried again here, after
// the other copy has had time to finish.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  int rc = RunOnce(db, sql, firstValue);
  for (int attempt = 0; IsLockedOut(rc) && attempt < SetUpLockedRetries; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + 10 * attempt));
    rc = RunOnce(db, sql, firstValue);
  }
  return rc;
}

// Looks at the file without changing a byte of it, so a file found unreadable is moved aside
// exactly as it was. Reports whether the store's table is already there.
std::optional<SetupFailure> Inspect(sqlite3* db, bool* hasTable) {
  std::string value;
  // A damaged page deep in the file would otherwise surface later as one key that fails to read;
  // the store is a few pages, so checking it whole at open costs nothing noticeable.
  int rc = Run(db, "PRAGMA quick_check", &value);
  if (rc != SQLITE_OK) return SetupFailure{IsDamage(rc), "cannot check the file: " + Describe(db, rc)};
  if (value != "ok") return SetupFailure{true, "the integrity check failed: " + value};
  value.clear();
  rc = Run(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &value);
  if (rc != SQLITE_OK) return SetupFailure{IsDamage(rc), "cannot read the schema: " + Describe(db, rc)};
  *hasTable = value != "0";
  return std::nullopt;
}

std::optional<SetupFailure> Configure(sqlite3* db, bool onDisk) {
  if (onDisk) {
    std::string value;
    int rc = Run(db, JournalModeSql, &value);
    if (rc != SQLITE_OK) {
      return SetupFailure{IsDamage(rc), "cannot switch to WAL journaling: " + Describe(db, rc)};
    } else if (value != "wal") {
      // Still safe against a killed process (a rollback journal is atomic too), only slower.
      Log::Warning("prefs", "the file system refused WAL journaling; using \"" + value + "\"");
    }
    rc = Run(db, SynchronousSql);
    if (rc != SQLITE_OK) return SetupFailure{IsDamage(rc), "cannot set synchronous mode: " + Describe(db, rc)};
  }
  const int rc = Run(db, CreateTableSql);
  if (rc != SQLITE_OK) return SetupFailure{IsDamage(rc), "cannot create the table: " + Describe(db, rc)};
  return std::nullopt;
}

std::optional<SetupFailure> Prepare(sqlite3* db, const char* sql, StatementHandle* out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out->reset(raw);
  if (rc == SQLITE_OK) return std::nullopt;
  // A "prefs" of another shape (another program's table, a view) fails here with SQLITE_ERROR.
  return SetupFailure{IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR,
                      "the table does not have the store's shape: " + Describe(db, rc)};
}

std::optional<SetupFailure> PrepareAll(sqlite3* db, StoreConnection* connection) {
  if (auto failure = Prepare(db, SelectSql, &connection->select)) return failure;
  if (auto failure = Prepare(db, UpsertSql, &connection->upsert)) return failure;
  return Prepare(db, SelectAllSql, &connection->selectAll);
}

std::variant<StoreConnection, SetupFailure> Connect(const std::string& name, bool onDisk) {
  StoreConnection connection;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.db.reset(raw);
  if (rc != SQLITE_OK) {
    return SetupFailure{false, "cannot open: " + (raw ? Describe(raw, rc) : std::string(sqlite3_errstr(rc)))};
  }
  sqlite3_extended_result_codes(raw, 1);
  // Before anything reads: a second copy starting at the same moment may hold the file.
  sqlite3_busy_timeout(raw, BusyTimeoutMs);
  // SQLite opens a file it may not write read-only without a word; every set would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return SetupFailure{false, "the file cannot be written"};
  bool hasTable = false;
  if (auto failure = Inspect(raw, &hasTable)) return *failure;
  // Preparing writes nothing, so a table of the wrong shape is caught before anything changes.
  if (hasTable) {
    if (auto failure = PrepareAll(raw, &connection)) return *failure;
  }
  if (auto failure = Configure(raw, onDisk)) return *failure;
  if (!hasTable) {
    if (auto failure = PrepareAll(raw, &connection)) return *failure;
  }
  return connection;
}

// Moves the store and its companions together, so the moved-aside store can still be opened
// with its journal. A journal left behind would be replayed into the fresh store, so failing
// to move one fails the whole move.
bool MoveAside(const fs::path& file, fs::path* aside, std::string* error) {
  *aside = UnreadableName(file);
  std::error_code ec;
  fs::rename(file, *aside, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = file.string() + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, aside->string() + suffix, ec);
    if (ec) {
      *error = companion.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

fs::path UnreadableName(const fs::path& file) {
  const auto now = std::chrono::system_clock::from_time_t(std::time(nullptr));
  std::error_code ec;
  fs::path candidate = UnreadableAsideName(file, now, 1);
  for (int attempt = 2;
       fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++attempt) {
    candidate = UnreadableAsideName(file, now, attempt);
  }
  return candidate;
}

std::optional<StoreConnection> OpenStoreFile(const fs::path& file, std::string* error, bool* damaged) {
  if (damaged) *damaged = false;
  auto first = Connect(file.string(), true);
  if (auto* connection = std::get_if<StoreConnection>(&first)) return std::move(*connection);
  const SetupFailure failure = std::get<SetupFailure>(std::move(first));
  if (!failure.damaged) {
    SetError(error, "cannot open the preference store " + file.string() + ": " + failure.reason);
    return std::nullopt;
  }
  if (damaged) {
    // The caller only wants the file as it is; moving it is not for now.
    *damaged = true;
    SetError(error, "the preference store " + file.string() + " is unreadable: " + failure.reason);
    return std::nullopt;
  }
  fs::path aside;
  std::string moveError;
  if (!MoveAside(file, &aside, &moveError)) {
    SetError(error, "the preference store " + file.string() + " is unreadable (" + failure.reason +
                        ") and could not be moved aside: " + moveError);
    return std::nullopt;
  }
  Log::Warning("prefs", "the preference store " + file.string() + " was unreadable (" + failure.reason +
                            "); moved it to " + aside.string() + " and started a fresh store");
  auto second = Connect(file.string(), true);
  if (auto* connection = std::get_if<StoreConnection>(&second)) return std::move(*connection);
  SetError(error, "cannot start a fresh preference store " + file.string() + ": " +
                      std::get<SetupFailure>(second).reason);
  return std::nullopt;
}

std::optional<StoreConnection> CopyStoreIntoMemory(const fs::path& file, std::string* note) {
  std::string error;
  auto memory = OpenStoreInMemory(&error);
  if (!memory) {
    *note = error;
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    *note = "there is no store to read yet";
    return memory;
  }
  // With no journal beside it the main file is the whole store, and is read as it stands, so
  // reading leaves nothing behind (a reader's journal would take the file's read-only mode and
  // keep the store read-only once the file is writable again). With one, the journal holds the
  // last commits: read-only through it first; a folder that cannot be written may refuse even
  // that (its shared-memory file cannot be made), and then the main file alone is read.
  std::string path;
  for (char c : file.string()) path += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
  const bool journalled = fs::file_size(file.string() + "-wal", ec) > 0 && !ec;
  std::vector<std::string> uris;
  if (journalled) uris.push_back("file:" + path);
  uris.push_back("file:" + path + "?immutable=1");
  memory->select.reset();
  memory->upsert.reset();
  memory->selectAll.reset();
  for (const std::string& uri : uris) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DatabaseHandle source(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // The copy takes the source's schema: the store's own table must be there and whole. A
    // file without it (made, but never written) holds nothing to copy.
    bool hasTable = false;
    if (Inspect(raw, &hasTable)) continue;
    if (!hasTable) {
      source.reset();
      if (PrepareAll(memory->db.get(), &*memory)) break;
      *note = "read (there were none yet)";
      return memory;
    }
    sqlite3_backup* backup = sqlite3_backup_init(memory->db.get(), "main", raw, "main");
    if (!backup) continue;
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) continue;
    if (PrepareAll(memory->db.get(), &*memory)) break;
    *note = journalled && uri.ends_with("immutable=1") ? "read without its journal (the last changes may be missing)"
                                                        : "read";
    return memory;
  }
  *note = "the stored values could not be read";
  memory = OpenStoreInMemory(&error);
  if (!memory) *note += "; " + error;
  return memory;
}

std::optional<StoreConnection> OpenStoreInMemory(std::string* error) {
  auto result = Connect(":memory:", false);
  if (auto* connection = std::get_if<StoreConnection>(&result)) return std::move(*connection);
  SetError(error, "cannot open an in-memory preference store: " + std::get<SetupFailure>(result).reason);
  return std::nullopt;
}

}  // namespace dm::prefs
