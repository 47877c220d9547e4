# Mixing cost: many voices rendered into one device buffer.
add_executable(audio_bench ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp)
target_include_directories(audio_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(audio_bench PRIVATE dm_audio benchmark::benchmark benchmark::benchmark_main)
