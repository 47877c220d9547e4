# The 3D renderer's frame cost on a drive-like scene; opens a hidden window (a private Xvfb
# when there is no display).
find_package(SDL2 REQUIRED)
add_executable(render_bench
  ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render/gl_harness.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render/render_scenes.cpp)
target_include_directories(render_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(render_bench PRIVATE dm_render_gl SDL2::SDL2 benchmark::benchmark benchmark::benchmark_main)
