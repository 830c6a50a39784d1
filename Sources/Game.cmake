# The game's executable, written into the folder that holds every asset file it opens.
add_executable(zorvelantis ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
target_link_libraries(zorvelantis PRIVATE engine kha_main)
set_target_properties(zorvelantis PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZV_GAME_DIR})
zv_target_options(zorvelantis)
