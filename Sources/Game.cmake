# game: the states and game objects; each game package folder lists its files in a CMakeLists.txt of its own.
add_library(game STATIC ${CMAKE_CURRENT_LIST_DIR}/Global.cpp)
target_link_libraries(game PUBLIC engine extraSwfDisplay box2d::box2d)
zv_target_options(game)
foreach(package states gameObjects helper box2d)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${package}/CMakeLists.txt)
        add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/${package})
    endif()
endforeach()

# The game's executable, written into the folder that holds every asset file it opens.
add_executable(zorvelantis ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
target_link_libraries(zorvelantis PRIVATE game kha_main)
set_target_properties(zorvelantis PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZV_GAME_DIR})
zv_target_options(zorvelantis)
# Building the game builds the asset files it opens.
if(TARGET gameassets)
    add_dependencies(zorvelantis gameassets)
endif()
