#pragma once
// The store's table and the statements kept prepared for every get and set. Shared with the
// benchmark so its bare-SQLite twin runs exactly the same SQL.
//
// `type` holds PreferenceType; `value` has no declared type, so each value keeps its own
// storage class (TEXT, INTEGER, REAL) and a REAL is never squeezed into an integer on disk.
// A float widened to double is exact, so REAL gives floats back bit for bit, except that SQLite
// stores NaN as NULL, which the store reads back as a quiet NaN.

namespace dm::prefs {

inline constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
inline constexpr const char* SelectSql = "SELECT type, value FROM prefs WHERE key = ?1";
inline constexpr const char* UpsertSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)";
inline constexpr const char* SelectAllSql = "SELECT key, type, value FROM prefs ORDER BY key";

// Kill -9 durability needs WAL; synchronous=NORMAL is enough for it. In WAL mode NORMAL skips the
// fsync at each commit: a power cut may lose the last few commits (never corrupt the file), but a
// killed process loses nothing, because every commit is already in the OS page cache when the
// set returns. FULL would cost an fsync per set, a stall on the game thread for every slider move.
inline constexpr const char* JournalModeSql = "PRAGMA journal_mode=WAL";
inline constexpr const char* SynchronousSql = "PRAGMA synchronous=NORMAL";

// A store locked by another process (a support tool reading it) may make a set wait this long
// before it gives up and logs; short, because the caller is the game's frame.
inline constexpr int BusyTimeoutMs = 250;
// Set-up steps that another copy starting at the same moment locks out without waiting are tried
// this many more times, a little longer apart each time (under 4 s in all, busy timeouts
// included, should the other copy really keep the store locked).
inline constexpr int SetUpLockedRetries = 12;
// A set that still finds the store locked after its busy timeout is tried this many more times
// before the caller is told it failed.
inline constexpr int WriteLockedRetries = 2;

}  // namespace dm::prefs
