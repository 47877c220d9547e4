# Shared helpers for module and test lists.

# dm_library(name SOURCES ... DEPS ...): a static library whose headers are included by
# their path from the repository root ("platform/engine/engine.h").
function(dm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC DM_ASSET_DIR="${DM_ASSET_DIR}")
endfunction()

# dm_test(name SOURCES ... DEPS ... [LABELS ...] [SERIAL] [TIMEOUT seconds]): a GoogleTest executable
# registered with CTest, carrying the system-library leak suppressions so it can be run by hand
# under the sanitizers. SERIAL runs its tests with no other test beside them; TIMEOUT gives each
# of its tests longer than the run's default.
function(dm_test name)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} dm_lsan_suppressions GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE DM_ASSET_DIR="${DM_ASSET_DIR}"
    DM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" RUN_SERIAL ${serial} ${timeout})
endfunction()

# dm_script_test(name [SCENE scene] [FRESH] SCRIPTS ...): the game binary run headless once per
# script. The scripts share one data folder, so a later launch sees what an earlier one saved;
# FRESH gives each its own. SCENE starts the game in that scene.
function(dm_script_test name)
  cmake_parse_arguments(ARG "FRESH" "SCENE" "SCRIPTS" ${ARGN})
  set(options)
  if(ARG_FRESH)
    list(APPEND options --fresh-each)
  endif()
  if(ARG_SCENE)
    list(APPEND options --scene ${ARG_SCENE})
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    list(APPEND options --emulator "${emulator}")
  endif()
  add_test(NAME ${name}
           COMMAND "${CMAKE_SOURCE_DIR}/tests/support/run_scripts.sh" ${options} $<TARGET_FILE:dunmarrow> ${ARG_SCRIPTS})
  set_tests_properties(${name} PROPERTIES LABELS "script" TIMEOUT 120)
endfunction()

# dm_bench(name SOURCES ... DEPS ... [NO_MAIN]): a Google Benchmark program; NO_MAIN for one
# that brings its own main.
function(dm_bench name)
  cmake_parse_arguments(ARG "NO_MAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()
