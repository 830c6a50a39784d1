/*
 * The fragment stage of Shader, made from a source and a name.
 */
#pragma once

#include "kha/graphics4/Shader.h"

namespace kha::graphics4
{

class FragmentShader : public Shader
{
public:
    FragmentShader(const std::string& source, const std::string& name) : Shader(Stage::Fragment, source, name) {}
};

} // namespace kha::graphics4
