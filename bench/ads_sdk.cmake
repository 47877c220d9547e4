# What the advertising SDK's lockstep costs a frame: an idle frame with and without the SDK,
# and a frame that answers a load and delivers its event.
add_executable(ads_sdk_bench ${CMAKE_CURRENT_LIST_DIR}/ads_sdk_bench.cpp)
target_include_directories(ads_sdk_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(ads_sdk_bench PRIVATE dm_ads_sdk benchmark::benchmark benchmark::benchmark_main)
