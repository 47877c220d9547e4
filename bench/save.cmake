# Save file read and replace beside their bare system-call twins. The twins and the bench folder
# are a library so the game-level benchmarks can stand beside them too.
add_library(dm_save_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/save_bench_support.cpp)
target_include_directories(dm_save_bench_support PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(dm_save_bench_support PUBLIC dm_core_save)

add_executable(save_bench ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp)
target_link_libraries(save_bench PRIVATE dm_save_bench_support benchmark::benchmark benchmark::benchmark_main)
