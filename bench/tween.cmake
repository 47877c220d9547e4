# The tween system's frame with many tweens running; the budget is 0.2 ms for 1,000.
add_executable(tween_bench ${CMAKE_CURRENT_LIST_DIR}/tween_bench.cpp)
target_include_directories(tween_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(tween_bench PRIVATE dm_tween dm_engine benchmark::benchmark benchmark::benchmark_main)
