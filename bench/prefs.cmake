# Preference store get/set beside the bare SQLite statements doing the same work.
find_package(SQLite3 REQUIRED)
dm_bench(prefs_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp DEPS dm_prefs SQLite::SQLite3)
