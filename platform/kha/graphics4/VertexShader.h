/*
 * A vertex-stage shader: a Shader made from source and name with the stage fixed to Stage::Vertex.
 */
#pragma once

#include "kha/graphics4/Shader.h"

namespace kha::graphics4
{

class VertexShader : public Shader
{
public:
    VertexShader(const std::string& source, const std::string& name) : Shader(Stage::Vertex, source, name) {}
};

} // namespace kha::graphics4
