# The physics step of a reference drive world through PhysicsWorld beside the same world
# stepped by bare Bullet calls.
# The bare twin calls Bullet itself, which the physics package keeps private.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
dm_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp DEPS dm_physics PkgConfig::BULLET)
