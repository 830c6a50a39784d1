#pragma once

namespace kha::graphics4
{

// Kinds of vertex attributes: one to four 32-bit floats.
enum class VertexData
{
    Float1,
    Float2,
    Float3,
    Float4,
};

} // namespace kha::graphics4
