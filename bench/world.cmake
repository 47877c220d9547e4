# Building the drive's world: the country from its description, and the Environment resource
# with its colliders in a headless engine.
dm_bench(world_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/world_bench.cpp DEPS dm_world)
