#pragma once

#include "kha/graphics4/FragmentShader.h"
#include "kha/graphics4/VertexShader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kha
{

// The shader catalogue: every file of the project's shaders/ folder, embedded at build time and compiled
// by init. A file "simpleTri.vert.glsl" is the vertex shader "simpleTri_vert", "painter-image.frag.glsl"
// the fragment shader "painter_image_frag" (dots and hyphens of the name become underscores).
//
// Sources are GLSL 3.30 ("#version 330 core" is put in front when a file has no #version line). Vertex
// inputs are matched to vertex-structure elements by name, so they carry no layout(location) qualifier;
// sampler uniforms get texture units in declaration order and are found by name, like every constant.
class Shaders
{
public:
    struct Source
    {
        const char* name;
        const char* text;
    };

    // The sources embedded into the program, in file-name order.
    static const std::vector<Source>& embedded();

    // Compiles every source (the embedded ones by default). A shader that fails to compile raises an error
    // naming it, with the compiler's log; a name ending neither in _vert nor in _frag is an error too.
    static void init();
    static void init(const std::vector<Source>& sources);
    // Forgets every shader (tests start fresh).
    static void reset();

    // The shader of a name; raises an error naming a shader the catalogue does not hold.
    static std::shared_ptr<graphics4::VertexShader> vertex(const std::string& name);
    static std::shared_ptr<graphics4::FragmentShader> fragment(const std::string& name);
    static bool has(const std::string& name);

    // "simpleTri.vert.glsl" -> "simpleTri_vert".
    static std::string nameOfFile(const std::string& fileName);

private:
    static std::map<std::string, std::shared_ptr<graphics4::VertexShader>> sVertex;
    static std::map<std::string, std::shared_ptr<graphics4::FragmentShader>> sFragment;
};

} // namespace kha
