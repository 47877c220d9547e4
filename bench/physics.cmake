# The physics step of a reference drive world through PhysicsWorld beside the same world
# stepped by bare Bullet calls.
dm_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp DEPS dm_physics)
