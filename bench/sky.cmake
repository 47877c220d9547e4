# The sky's per-frame update: clock, season, weather blend, lightning, the render environment
# and the rain emitters, under clear and stormy skies.
dm_bench(sky_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/sky_bench.cpp DEPS dm_sky)
