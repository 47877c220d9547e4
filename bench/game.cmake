# The game data store and the headless loop: GameController beside the bare file calls, one
# idle headless frame, and a simulated minute of the start-up flow.
dm_bench(game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp
  DEPS dm_save_bench_support dm_core_game dm_startup dm_host dm_prefs)
