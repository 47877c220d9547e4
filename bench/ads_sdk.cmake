# What the advertising SDK's lockstep costs a frame: an idle frame with and without the SDK,
# and a frame that answers a load and delivers its event.
dm_bench(ads_sdk_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ads_sdk_bench.cpp DEPS dm_ads_sdk)
