# The drive: its own components' work per frame and the physics step with a loose load of 30
# pieces on the truck in the world (and Bullet's own step of the same world, for the package's
# share), and a whole delivery of the longest route by the autopilot, headless (how many times
# faster than real time).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
dm_bench(drive_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/drive_bench.cpp DEPS dm_drive_scene dm_drive dm_world dm_audio PkgConfig::BULLET)
