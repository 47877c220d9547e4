#include "platform/prefs/preference_store.h"

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/store_schema.h"

namespace dm {
namespace {


const char* GetterFor(int type) {
  switch (type) {
    case int(PreferenceType::String): return "GetString";
    case int(PreferenceType::Int): return "GetInt";
    case int(PreferenceType::Float): return "GetFloat";
  }
  return nullptr;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A NULL column reads as the empty string. The text is fetched before its length, as SQLite
// asks: the length is of the text in the form just fetched.
std::string ColumnString(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(row, column))) : std::string();
}

// SQLite keeps NaN as NULL.
float ColumnFloat(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return float(sqlite3_column_double(row, column));
}

}  // namespace

std::string_view PreferenceTypeName(PreferenceType type) {
  switch (type) {
    case PreferenceType::String: return "string";
    case PreferenceType::Int: return "int";
    case PreferenceType::Float: return "float";
  }
  return "unknown";
}

bool IsLockedOut(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How often a store kept in memory looks whether its folder can be written again.
constexpr std::chrono::seconds kReopenInterval{1};

struct PreferenceStore::Impl {
  explicit Impl(prefs::StoreConnection openConnection) : connection(std::move(openConnection)) {}

  prefs::StoreConnection connection;
  // Set while the store lives in memory only because its file could not be opened for writing;
  // every set then looks (at most once per kReopenInterval) whether it can be.
  std::filesystem::path unsavedFile;
  std::chrono::steady_clock::time_point lastReopenTry{};
  bool writeFailureReported = false;  // a failed set was logged; the next ones stay quiet
  bool writeFailureDiskFull = false;
  std::uint32_t writeFailureRuns = 0;
  // Keys already logged, so a reader called every frame writes one line, not one per frame.
  std::unordered_set<std::string> mismatchReported;
  std::unordered_set<std::string> readFailureReported;

  // Steps the kept SELECT for key. Returns the statement positioned on the key's row when the
  // row holds `wanted`; nullptr when the key is absent, unreadable or of another type.
  sqlite3_stmt* Find(std::string_view key, PreferenceType wanted) {
    sqlite3_stmt* statement = connection.select.get();
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) {
      if (readFailureReported.emplace(key).second) {
        Log::Error("prefs", "could not read " + Quoted(key) + " (" + sqlite3_errmsg(connection.db.get()) +
                                "); using its absent default");
      }
      return nullptr;
    }
    const int stored = sqlite3_column_int(statement, 0);
    if (stored != int(wanted)) {
      ReportMismatch(key, stored, wanted);
      return nullptr;
    }
    return statement;
  }

  void ReportMismatch(std::string_view key, int stored, PreferenceType wanted) {
    const std::string wantedGetter = GetterFor(int(wanted));
    const char* storedGetter = GetterFor(stored);
    if (!storedGetter) {
      // The file says something no version of this store writes: bad data, not a bad call.
      if (mismatchReported.emplace(key).second) {
        Log::Warning("prefs", Quoted(key) + " has unknown type " + std::to_string(stored) + "; " + wantedGetter +
                                  " reads its absent default");
      }
      return;
    }
    const std::string message = Quoted(key) + " holds " + std::string(PreferenceTypeName(PreferenceType(stored))) +
                                " values but was read with " + wantedGetter + "; read it with " + storedGetter +
                                " (a key keeps the one type it is written with)";
    if (mismatchReported.emplace(key).second) Log::Error("prefs", message);
#ifndef NDEBUG
    std::fprintf(stderr, "[prefs] type mismatch: %s\n", message.c_str());
    assert(!"a preference was read with the wrong getter; the [prefs] line above says which to use");
#endif
  }

  // Binds key and type, lets bindValue bind parameter 3, and commits. SQLite runs the lone
  // statement as its own transaction, so a failure leaves the old row exactly as it was. A
  // store another copy of the game holds locked past the busy timeout is tried a few more
  // times before the set counts as failed.
  template <typename BindValue>
  bool Write(std::string_view key, PreferenceType type, BindValue bindValue) {
    if (!unsavedFile.empty()) TryToSaveAgain();
    int rc = SQLITE_OK;
    int cause = 0;  // the failed system call's errno, taken before the statement's reset clears it
    for (int attempt = 0; attempt <= prefs::WriteLockedRetries; ++attempt) {
      sqlite3_stmt* statement = connection.upsert.get();
      prefs::StatementUse use(statement);
      rc = BindText(statement, 1, key);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, int(type));
      if (rc == SQLITE_OK) rc = bindValue(statement);
      errno = 0;
      if (rc == SQLITE_OK) rc = sqlite3_step(statement);
      const int stepErrno = errno;
      if (rc == SQLITE_DONE) {
        writeFailureReported = false;
        return true;
      }
      // SQLite keeps no errno for a write refused past the file-size limit (an I/O error to it);
      // the write's own errno is still there when nothing ran after it.
      cause = sqlite3_system_errno(connection.db.get());
      if (cause == 0 && rc == SQLITE_IOERR_WRITE) cause = stepErrno;
      if (!IsLockedOut(rc)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once per run of failures: a full disk would otherwise say it on every frame.
    if (!writeFailureReported) {
      ++writeFailureRuns;
      writeFailureDiskFull = (rc & 0xff) == SQLITE_FULL || cause == ENOSPC || cause == EFBIG || cause == EDQUOT;
      Log::Error("prefs", "could not store " + Quoted(key) + " (" + sqlite3_errmsg(connection.db.get()) +
                              "); it keeps its previous value (further failures are not logged until a set works again)");
    }
    writeFailureReported = true;
    return false;
  }

  // A store kept in memory goes back to its file once the file can be written: the file gets
  // every value of the run, and every set after that is saved as usual.
  void TryToSaveAgain() {
    const auto now = std::chrono::steady_clock::now();
    if (lastReopenTry != std::chrono::steady_clock::time_point{} && now - lastReopenTry < kReopenInterval) return;
    lastReopenTry = now;
    std::string error;
    bool damaged = false;
    std::optional<prefs::StoreConnection> onDisk = prefs::OpenStoreFile(unsavedFile, &error, &damaged);
    if (!onDisk) return;
    sqlite3* disk = onDisk->db.get();
    if (sqlite3_exec(disk, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool copied = true;
    {
      sqlite3_stmt* rows = connection.selectAll.get();
      prefs::StatementUse readUse(rows);
      while (copied && sqlite3_step(rows) == SQLITE_ROW) {
        sqlite3_stmt* upsert = onDisk->upsert.get();
        prefs::StatementUse writeUse(upsert);
        for (int column = 0; column < 3; ++column) sqlite3_bind_value(upsert, column + 1, sqlite3_column_value(rows, column));
        copied = sqlite3_step(upsert) == SQLITE_DONE;
      }
    }
    if (!copied || sqlite3_exec(disk, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(disk, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
    connection = std::move(*onDisk);
    Log::Warning("prefs", "the preference store " + unsavedFile.string() +
                              " can be written again; progress is saved from now on");
    unsavedFile.clear();
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path file = folder / FileName;
  std::string reason;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reason = "cannot create the folder " + folder.string() + ": " + ec.message();
  } else if (auto connection = prefs::OpenStoreFile(file, &reason)) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::make_unique<Impl>(std::move(*connection))));
  }
  // A folder that cannot be written (read-only, full) still lets the game start with what it
  // holds: the values live in memory for the run and go back to the file once it can be written.
  std::string note;
  auto copy = prefs::CopyStoreIntoMemory(file, &note);
  if (!copy) {
    if (error) *error = reason + "; " + note;
    return nullptr;
  }
  Log::Warning("prefs", "progress will not be saved: " + reason + "; the stored settings were " + note +
                            " and changes are kept for this run until the folder can be written");
  auto impl = std::make_unique<Impl>(std::move(*copy));
  impl->unsavedFile = file;
  impl->lastReopenTry = std::chrono::steady_clock::now();
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

bool PreferenceStore::Saved() const { return impl_->unsavedFile.empty(); }

PreferenceStoreStatus PreferenceStore::Status() const {
  return {Saved(), impl_->writeFailureReported, impl_->writeFailureDiskFull, impl_->writeFailureRuns};
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::string error;
  auto connection = prefs::OpenStoreInMemory(&error);
  if (!connection) {
    Log::Error("prefs", error);
    return nullptr;
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::make_unique<Impl>(std::move(*connection))));
}

bool PreferenceStore::HasKey(std::string_view key) {
  sqlite3_stmt* statement = impl_->connection.select.get();
  prefs::StatementUse use(statement);
  BindText(statement, 1, key);
  return sqlite3_step(statement) == SQLITE_ROW;
}

std::string PreferenceStore::GetString(std::string_view key) {
  prefs::StatementUse use(impl_->connection.select.get());
  sqlite3_stmt* row = impl_->Find(key, PreferenceType::String);
  if (!row) return {};
  return ColumnString(row, 1);
}

int32_t PreferenceStore::GetInt(std::string_view key) {
  prefs::StatementUse use(impl_->connection.select.get());
  sqlite3_stmt* row = impl_->Find(key, PreferenceType::Int);
  return row ? int32_t(sqlite3_column_int(row, 1)) : 0;
}

float PreferenceStore::GetFloat(std::string_view key) {
  prefs::StatementUse use(impl_->connection.select.get());
  sqlite3_stmt* row = impl_->Find(key, PreferenceType::Float);
  if (!row) return 0.0f;
  return ColumnFloat(row, 1);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(key, PreferenceType::String, [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
  return impl_->Write(key, PreferenceType::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  // float to double is exact, so the REAL reads back as the same float.
  return impl_->Write(key, PreferenceType::Float, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

std::vector<PreferenceEntry> PreferenceStore::All() {
  std::vector<PreferenceEntry> entries;
  sqlite3_stmt* statement = impl_->connection.selectAll.get();
  prefs::StatementUse use(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string key = ColumnString(statement, 0);
    const int type = sqlite3_column_int(statement, 1);
    switch (type) {
      case int(PreferenceType::String):
        entries.push_back({std::move(key), ColumnString(statement, 2)});
        break;
      case int(PreferenceType::Int):
        entries.push_back({std::move(key), int32_t(sqlite3_column_int(statement, 2))});
        break;
      case int(PreferenceType::Float):
        entries.push_back({std::move(key), ColumnFloat(statement, 2)});
        break;
      default:
        if (impl_->mismatchReported.insert(key).second) {
          Log::Warning("prefs", Quoted(key) + " has unknown type " + std::to_string(type) + "; left out of the listing");
        }
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Error("prefs", std::string("could not list the preferences (") + sqlite3_errmsg(impl_->connection.db.get()) +
                            "); the listing is incomplete");
  }
  return entries;
}

// An engine's entry for its store. The two know each other, so whichever goes first leaves
// the other with nothing to point at.
struct PreferenceBinding {
  PreferenceStore* Store = nullptr;
  PreferenceBinding() = default;
  PreferenceBinding(const PreferenceBinding&) = delete;
  PreferenceBinding& operator=(const PreferenceBinding&) = delete;
  ~PreferenceBinding() { Bind(nullptr); }
  void Bind(PreferenceStore* store) {
    if (Store) std::erase(Store->bindings_, this);
    Store = store;
    if (Store) Store->bindings_.push_back(this);
  }
};

PreferenceStore::~PreferenceStore() {
  for (PreferenceBinding* binding : bindings_) binding->Store = nullptr;
}

namespace {
PreferenceStore& Missing() {
  assert(!"no preference store was given to the engine in use: call PreferenceStore::SetCurrent(store) (or Give(engine, store)) once the engine is made");
  static const std::unique_ptr<PreferenceStore> fallback = [] {
    Log::Error("prefs", "no preference store was set; using an in-memory store whose values will not be kept");
    return PreferenceStore::OpenInMemory();
  }();
  return *fallback;
}
}  // namespace

PreferenceStore& PreferenceStore::Of(Engine& engine) {
  if (const auto* binding = engine.Services().Find<PreferenceBinding>(); binding && binding->Store) return *binding->Store;
  return Missing();
}

void PreferenceStore::Give(Engine& engine, PreferenceStore* store) {
  engine.Services().FindOrEmplace<PreferenceBinding>().Bind(store);
}

PreferenceStore& PreferenceStore::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? Of(*engine) : Missing();
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
  Engine* engine = Engine::CurrentOrNull();
  if (engine) {
    Give(*engine, store);
    return;
  }
  // Taking a store back from an engine that has already gone needs nothing.
  assert(!store && "PreferenceStore::SetCurrent(store) needs an engine in use: make the engine first");
  if (store) Log::Error("prefs", "a preference store was set with no engine in use; nobody will read it");
}

}  // namespace dm
