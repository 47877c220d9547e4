# The physics step of a reference drive world through PhysicsWorld beside the same world
# stepped by bare Bullet calls.
add_executable(physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_include_directories(physics_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(physics_bench PRIVATE dm_physics benchmark::benchmark benchmark::benchmark_main)
