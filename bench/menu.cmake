# The menu scene: building it, and its own CPU per headless frame with a panel open.
dm_bench(menu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp DEPS dm_menu_scene dm_core_game dm_prefs dm_engine)
# The menu in a GL context, panel by panel: draw calls and CPU per frame. Needs a display.
dm_bench(menu_draw_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_draw_bench.cpp
  DEPS dm_menu_scene dm_ui_draw dm_render_gl dm_test_gl dm_core_game dm_prefs dm_engine)
