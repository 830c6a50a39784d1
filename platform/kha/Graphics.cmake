# The graphics half of the platform layer: matrices, GPU device, images, 2D and 4D graphics, fonts, shaders.
target_sources(kha PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/math/FastVector2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/math/FastMatrix3.cpp
    ${CMAKE_CURRENT_LIST_DIR}/math/FastMatrix4.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GpuDevice.cpp
)
