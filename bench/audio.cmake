# Mixing cost: many voices rendered into one device buffer.
dm_bench(audio_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp DEPS dm_audio)
