# The sky's per-frame update: clock, season, weather blend, lightning, the render environment
# and the rain emitters, under clear and stormy skies.
add_executable(sky_bench ${CMAKE_CURRENT_LIST_DIR}/sky_bench.cpp)
target_link_libraries(sky_bench PRIVATE dm_sky benchmark::benchmark benchmark::benchmark_main)
