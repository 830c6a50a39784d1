# The platform core: window, frame loop, scheduler, input devices, audio, asset files.
target_sources(kha PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Assets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FramePacer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameStepper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/System.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio1/AudioChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio2/Audio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio2/Audio1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/Gamepad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/Keyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/Mouse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/SdlInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/Surface.cpp
)

# The process entry: main() prepares the platform and calls the engine's Main::main, which the program
# linking this library defines.
add_library(kha_main STATIC ${CMAKE_CURRENT_LIST_DIR}/ProcessEntry.cpp)
target_link_libraries(kha_main PUBLIC kha PRIVATE SDL2::SDL2)
zv_target_options(kha_main)
