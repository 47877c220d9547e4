# The vehicle package: the handling table of every garage truck (a plain program), and the
# cost of driving headless (ten simulated minutes; a truck with thirty loose cargo boxes).
add_executable(vehicle_handling ${CMAKE_CURRENT_LIST_DIR}/vehicle_handling.cpp)
target_include_directories(vehicle_handling PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(vehicle_handling PRIVATE dm_vehicle_proving)

add_executable(vehicle_bench ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp)
target_include_directories(vehicle_bench PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(vehicle_bench PRIVATE dm_vehicle_proving benchmark::benchmark benchmark::benchmark_main)
