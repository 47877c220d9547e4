# The 3D renderer's frame cost on a drive-like scene; opens a hidden window (a private Xvfb
# when there is no display).
dm_bench(render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp DEPS dm_test_gl)
