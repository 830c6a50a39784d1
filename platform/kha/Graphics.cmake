# The graphics half of the platform layer: matrices, GPU device, images, 2D and 4D graphics, fonts, shaders.
target_sources(kha PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/math/FastMatrix3.cpp
    ${CMAKE_CURRENT_LIST_DIR}/math/FastMatrix4.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/internal/GlState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GpuDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Color.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Framebuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Kravur.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Shaders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/VertexStructure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/VertexBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/IndexBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/Shader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/PipelineState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics4/Graphics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics2/Graphics.cpp
)

# Every shaders/*.glsl file is embedded into the program by name. The glob is checked at every build, and
# the list of names is a dependency, so adding, changing or removing a file regenerates the source.
file(GLOB ZV_SHADER_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shaders/*.glsl)
set(ZV_EMBEDDED_SHADERS ${ZV_GENERATED_DIR}/kha/EmbeddedShaders.cpp)
file(CONFIGURE OUTPUT ${ZV_GENERATED_DIR}/kha/shader-files.txt CONTENT "${ZV_SHADER_FILES}\n")
add_custom_command(OUTPUT ${ZV_EMBEDDED_SHADERS}
    COMMAND ${CMAKE_COMMAND} -DSHADER_DIR=${CMAKE_SOURCE_DIR}/shaders -DOUTPUT=${ZV_EMBEDDED_SHADERS}
        -P ${CMAKE_CURRENT_LIST_DIR}/EmbedShaders.cmake
    DEPENDS ${ZV_SHADER_FILES} ${ZV_GENERATED_DIR}/kha/shader-files.txt ${CMAKE_CURRENT_LIST_DIR}/EmbedShaders.cmake
    COMMENT "Embedding the shaders folder")
target_sources(kha PRIVATE ${ZV_EMBEDDED_SHADERS})
