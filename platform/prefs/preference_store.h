#pragma once
// The player's preferences: typed keys (string, 32-bit integer, 32-bit float) kept in a small
// SQLite file in the persistent data folder.
//
// Every set is committed before it returns, so the next get (in this run or the next) sees it,
// and a process killed mid-write leaves either the old or the new value. There is no cache:
// a read asks the database, which keeps the file and the reader from ever disagreeing.
//
// A key keeps the type it was last written with. Reading it as another type is a programmer
// error: debug builds assert (the message names the getter to use), release builds return the
// absent default and log once per key. A failed write (disk full, a lock another copy of the
// game held past a few retries) leaves the stored value as it was, returns false and logs once
// per run of failures; nothing here throws.
//
// A folder that cannot be written at all (read-only, full) does not stop the game: Open then
// hands out an in-memory copy of what the file holds, says once that progress will not be
// saved, and writes everything back to the file as soon as a set finds it writable.
//
// Single-threaded: the game logic thread owns the store.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dm {

class Engine;
struct PreferenceBinding;

enum class PreferenceType : int32_t { String = 0, Int = 1, Float = 2 };

// "string", "int" or "float": the type names the automation driver and support dumps use.
std::string_view PreferenceTypeName(PreferenceType type);

struct PreferenceEntry {
  std::string key;
  // The alternative held is the key's type, in PreferenceType order.
  std::variant<std::string, int32_t, float> value;

  PreferenceType Type() const { return static_cast<PreferenceType>(value.index()); }
};

// What the game shows the player about the store. The counter counts runs of failed sets (a
// failure after a success), so a reader that looks now and then sees each run once.
struct PreferenceStoreStatus {
  bool Saved = true;                  // false while the store lives in memory (see above)
  bool WriteFailing = false;          // the last set failed; the key kept its previous value
  bool WriteFailureDiskFull = false;  // why the current run of failed sets began
  std::uint32_t WriteFailureRuns = 0;

  // Changes are not reaching the file right now.
  bool NotSaving() const { return !Saved || WriteFailing; }
};

class PreferenceStore {
 public:
  // The store's file inside the folder handed to Open.
  static constexpr std::string_view FileName = "preferences.sqlite3";

  // Opens (or creates) folder/FileName, creating the folder when needed. A file that is not a
  // readable store is moved aside as "<file>.unreadable-<UTC timestamp>" (with a warning) and
  // a fresh store is started, so the player's old data is never deleted. When the folder or
  // file cannot be written, the store is an in-memory copy (see above). Returns nullptr and
  // sets *error (when given) only if not even that could be made.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder, std::string* error);
  // A store that lives only as long as the returned object: for tests and tools.
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(std::string_view key);
  std::string GetString(std::string_view key);  // "" when absent
  int32_t GetInt(std::string_view key);         // 0 when absent
  float GetFloat(std::string_view key);         // 0.0f when absent
  // True when the value is stored (in the file, or in memory while the file cannot be written).
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);

  // False while the store lives in memory because its file cannot be written.
  bool Saved() const;
  PreferenceStoreStatus Status() const;

  // Every key with its type and value, ordered by key.
  std::vector<PreferenceEntry> All();

  // The store an engine's controllers use. The host owns it and gives it to its engine, which
  // finds it through its services; giving nullptr takes it back, and a store destroyed first
  // leaves its engines with none (never a dangling one). Asking an engine that has none is a
  // programmer error; release builds then hand out an in-memory store whose values are lost.
  static PreferenceStore& Of(Engine& engine);
  static void Give(Engine& engine, PreferenceStore* store);
  // The same for the engine in use on this thread.
  static PreferenceStore& Current();
  static void SetCurrent(PreferenceStore* store);

 private:
  friend struct PreferenceBinding;
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::vector<PreferenceBinding*> bindings_;  // the engines given this store
};

}  // namespace dm
