# The abuse runs: long commands that print their figure, kept out of bench/run's list (their
# programs are built in build/.../bench/abuse/). bench/abuse/ holds them and the scripts.
add_executable(kill_drive ${CMAKE_CURRENT_LIST_DIR}/abuse/kill_drive.cpp)
target_compile_definitions(kill_drive PRIVATE DM_GAME_PATH="$<TARGET_FILE:dunmarrow>")
set_target_properties(kill_drive PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/abuse")
add_dependencies(kill_drive dunmarrow)
