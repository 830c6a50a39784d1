#pragma once

#include "kha/graphics4/VertexData.h"

#include <string>

namespace kha::graphics4
{

// One named attribute of a vertex; the name binds it to the vertex shader input of that name.
struct VertexElement
{
    std::string name;
    VertexData data = VertexData::Float1;
};

} // namespace kha::graphics4
