# The tween system's frame with many tweens running; the budget is 0.2 ms for 1,000.
dm_bench(tween_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tween_bench.cpp DEPS dm_tween dm_engine)
