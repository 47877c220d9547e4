# The menu scene: building it, and its own CPU per headless frame with a panel open.
dm_bench(menu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp DEPS dm_menu_scene dm_core_game dm_prefs dm_engine)
