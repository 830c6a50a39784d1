# Writes OUTPUT: a C++ source holding the text of every SHADER_DIR/*.glsl file by name, for kha::Shaders.
# "simpleTri.vert.glsl" becomes the entry "simpleTri_vert". Run with cmake -P at build time.
file(GLOB files ${SHADER_DIR}/*.glsl)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file ${files})
    get_filename_component(fileName ${file} NAME)
    string(REGEX REPLACE "\\.glsl$" "" name ${fileName})
    string(REGEX REPLACE "[.-]" "_" name ${name})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND arrays "const char kShader${index}[] = {${bytes}'\\0'};\n")
    string(APPEND entries "        {\"${name}\", kShader${index}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the shaders folder by EmbedShaders.cmake; do not edit.
#include \"kha/Shaders.h\"

namespace kha
{

namespace
{
${arrays}} // namespace

const std::vector<Shaders::Source>& Shaders::embedded()
{
    static const std::vector<Source> sources = {
${entries}    };
    return sources;
}

} // namespace kha
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
