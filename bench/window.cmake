# The window's interface cost on a full menu screen (layout, batching, GL submission) and the
# time from process start to the first presented frame, ours beside a bare SDL2 + GL program.
# Needs a display (xvfb-run -a, or bench/run which starts one).
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# The bare twin lives apart from the benchmark programs so bench/run does not run it alone.
add_executable(window_bare_first_frame ${CMAKE_CURRENT_LIST_DIR}/window_bare_first_frame.cpp)
target_link_libraries(window_bare_first_frame PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
set_target_properties(window_bare_first_frame PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/helpers")

dm_bench(window_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp DEPS dm_window dm_test_gl NO_MAIN)
target_compile_definitions(window_bench PRIVATE DM_BARE_FIRST_FRAME="$<TARGET_FILE:window_bare_first_frame>")
add_dependencies(window_bench window_bare_first_frame)
