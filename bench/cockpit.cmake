# The cockpit: a whole headless frame of the drive scene with the cab at rest and with every
# indicator going, and the drive controller's own per-frame rules.
dm_bench(cockpit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cockpit_bench.cpp DEPS dm_drive_scene dm_drive dm_core_scene dm_ads dm_world dm_ui_input dm_audio)
