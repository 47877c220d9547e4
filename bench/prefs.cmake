# Preference store get/set beside the bare SQLite statements doing the same work.
find_package(SQLite3 REQUIRED)
add_executable(prefs_bench ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp)
target_include_directories(prefs_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(prefs_bench PRIVATE dm_prefs SQLite::SQLite3 benchmark::benchmark benchmark::benchmark_main)
