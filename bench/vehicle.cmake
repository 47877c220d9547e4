# The vehicle package: the handling table of every garage truck (a plain program), and the
# cost of driving headless (ten simulated minutes; a truck with thirty loose cargo boxes).
# Both drive on the proving ground, so they come with the developer tools.
if(TARGET dm_vehicle_proving)
  add_executable(vehicle_handling ${CMAKE_CURRENT_LIST_DIR}/vehicle_handling.cpp)
  target_include_directories(vehicle_handling PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(vehicle_handling PRIVATE dm_vehicle_proving)

  dm_bench(vehicle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp DEPS dm_vehicle_proving)
endif()
