// Each store operation runs beside its bare twin: the same SQL on a connection configured the
// same way (WAL, synchronous=NORMAL), with no wrapper. The store is meant to stay within 1.5x.
#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/store_schema.h"

namespace {

namespace fs = std::filesystem;

// Keys of the kind the game holds, so lookups walk a realistic table.
const char* const FillerKeys[] = {"Graphics", "Shadows", "AntiAliasing", "CameraFar", "SteeringControl",
                                  "ControlSide", "TransparencyFirstTime", "IsTruckTutorial", "IsAboutUsTold",
                                  "OneTimeDWPopUp", "TimeOfDay", "Weather", "PlayDate", "Gdpr"};

// Ends the process on failure, so a bare step that went wrong can't go on to be reported as a fast
// timing.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "prefs_bench: %s\n", what);
    std::exit(1);
  }
}

// Both statements are prepared once and reused for the whole run, so the timed loops pay for
// binding, stepping and resetting but not for compiling SQL.
struct BareStore {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;

  explicit BareStore(const fs::path& file) {
    Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK, "open");
    // The order matters: both settings are in force before the first table is written, and the
    // table must exist before the statements below are prepared, because SQLite resolves table
    // names while compiling.
    for (const char* sql : {dm::prefs::JournalModeSql, dm::prefs::SynchronousSql, dm::prefs::CreateTableSql}) {
      Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }
    Check(sqlite3_prepare_v3(db, dm::prefs::SelectSql, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr) == SQLITE_OK, "select");
    Check(sqlite3_prepare_v3(db, dm::prefs::UpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK, "upsert");
  }
  // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while one is still
  // unfinalized, and the connection would stay open.
  ~BareStore() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }

  // Binds the key, a type code and, through `bind`, the value as parameter 3. The codes used here
  // are 0 for text, 1 for int and 2 for float. Text is bound as SQLITE_STATIC, so SQLite keeps
  // only the pointer and the caller's string must outlive the step. The closing reset is required,
  // since binding to a statement that has been stepped but not reset is a misuse error.
  void Set(const char* key, int type, auto bind) {
    sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, type);
    bind(upsert);
    Check(sqlite3_step(upsert) == SQLITE_DONE, "upsert step");
    sqlite3_reset(upsert);
  }
};

// Keeps both databases in one folder, so they share a disk, and seeds them with the same 28 keys:
// 14 fillers, 12 truck fuels, Day and MusicVolume. The process id in the folder name keeps
// simultaneous runs apart.
struct Stores {
  fs::path folder = fs::temp_directory_path() / ("dm_prefs_bench-" + std::to_string(getpid()));
  std::unique_ptr<dm::PreferenceStore> store;
  std::unique_ptr<BareStore> bare;

  Stores() {
    // Process ids are reused, so a folder left by an interrupted run could otherwise bring old
    // rows along.
    fs::remove_all(folder);
    std::string error;
    store = dm::PreferenceStore::Open(folder, &error);
    Check(store != nullptr, error.c_str());
    // Comes after the store has opened: SQLite creates a missing file but not a missing folder,
    // and the folder was removed above.
    bare = std::make_unique<BareStore>(folder / "bare.sqlite3");
    for (const char* key : FillerKeys) {
      store->SetString(key, "Low");
      bare->Set(key, 0, [](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, "Low", -1, SQLITE_STATIC); });
    }
    for (int i = 0; i < 12; ++i) {
      const std::string key = "Truck" + std::to_string(i) + "CurrentFuel";
      store->SetFloat(key, 60.0f);
      bare->Set(key.c_str(), 2, [](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, 60.0); });
    }
    store->SetInt("Day", 3);
    store->SetFloat("MusicVolume", -15.0f);
    // Weather is also a filler key, so this replaces its "Low" rather than adding a row.
    store->SetString("Weather", "LightClouds");
    bare->Set("Day", 1, [](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, 3); });
    bare->Set("MusicVolume", 2, [](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, -15.0); });
    bare->Set("Weather", 0, [](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, "LightClouds", -1, SQLITE_STATIC); });
  }
  // Both connections close before the folder is deleted; left to member destruction, they would
  // close only after this body had run.
  ~Stores() {
    store.reset();
    bare.reset();
    fs::remove_all(folder);
  }
};

// Built on the first call and kept until exit, so the benchmarks share one pair of databases and
// see each other's writes.
Stores& Shared() {
  static Stores stores;
  return stores;
}

// The bare read: the same SELECT, the same type check, the value copied out.
template <typename Read>
auto BareGet(const char* key, int type, Read read) {
  sqlite3_stmt* s = Shared().bare->select;
  sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
  // A missing row or a different type code leaves this value-initialized: 0 for numbers, empty for
  // strings.
  decltype(read(s)) value{};
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == type) value = read(s);
  // Must follow the read, because the reset invalidates column pointers. It also ends the read
  // transaction, which would otherwise hold back WAL checkpoints.
  sqlite3_reset(s);
  return value;
}

void StoreGetInt(benchmark::State& state) {
  auto& store = *Shared().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Day"));
}
void BareGetInt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareGet("Day", 1, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); }));
}

void StoreGetFloat(benchmark::State& state) {
  auto& store = *Shared().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetFloat("MusicVolume"));
}
void BareGetFloat(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(BareGet("MusicVolume", 2, [](sqlite3_stmt* s) { return float(sqlite3_column_double(s, 1)); }));
  }
}

void StoreGetString(benchmark::State& state) {
  auto& store = *Shared().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("Weather"));
}
void BareGetString(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(BareGet("Weather", 0, [](sqlite3_stmt* s) {
      // Makes an owning copy, since SQLite's buffer does not survive the reset in BareGet.
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), size_t(sqlite3_column_bytes(s, 1)));
    }));
  }
}

void StoreSetInt(benchmark::State& state) {
  auto& store = *Shared().store;
  int32_t value = 0;
  for (auto _ : state) store.SetInt("Day", ++value);
}
void BareSetInt(benchmark::State& state) {
  int32_t value = 0;
  for (auto _ : state) Shared().bare->Set("Day", 1, [v = ++value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, v); });
}

void StoreSetFloat(benchmark::State& state) {
  auto& store = *Shared().store;
  float value = 0;
  for (auto _ : state) store.SetFloat("MusicVolume", value -= 0.25f);
}
void BareSetFloat(benchmark::State& state) {
  float value = 0;
  for (auto _ : state) {
    // The capture subtracts first, then stores the result, so the writes run -0.25, -0.5, -0.75
    // and each differs from the last.
    Shared().bare->Set("MusicVolume", 2, [v = value -= 0.25f](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, v); });
  }
}

void StoreSetString(benchmark::State& state) {
  auto& store = *Shared().store;
  bool heavy = false;
  for (auto _ : state) store.SetString("Weather", (heavy = !heavy) ? "HeavyRain" : "LightClouds");
}
void BareSetString(benchmark::State& state) {
  bool heavy = false;
  for (auto _ : state) {
    const char* value = (heavy = !heavy) ? "HeavyRain" : "LightClouds";
    Shared().bare->Set("Weather", 0, [value](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, value, -1, SQLITE_STATIC); });
  }
}

}  // namespace

// Reads are registered ahead of writes, so in the default order they see the seeded values.
BENCHMARK(StoreGetInt);
BENCHMARK(BareGetInt);
BENCHMARK(StoreGetFloat);
BENCHMARK(BareGetFloat);
BENCHMARK(StoreGetString);
BENCHMARK(BareGetString);
BENCHMARK(StoreSetInt);
BENCHMARK(BareSetInt);
BENCHMARK(StoreSetFloat);
BENCHMARK(BareSetFloat);
BENCHMARK(StoreSetString);
BENCHMARK(BareSetString);
