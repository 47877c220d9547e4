# Save file read and replace beside their bare system-call twins. The twins and the bench folder
# are a library so the game-level benchmarks can stand beside them too.
add_library(dm_save_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/save_bench_support.cpp)
target_include_directories(dm_save_bench_support PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(dm_save_bench_support PUBLIC dm_core_save)

dm_bench(save_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp DEPS dm_save_bench_support)
