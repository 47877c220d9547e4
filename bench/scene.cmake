# Scene files: GameLoading read from its file and built beside the same scene built in code,
# and a synthetic menu of 100 panels.
dm_bench(scene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/game_loading_in_code.cpp
  DEPS dm_startup dm_scene dm_prefs dm_engine)
