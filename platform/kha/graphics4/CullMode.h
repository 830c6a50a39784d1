#pragma once

namespace kha::graphics4
{

// Faces left out of drawing.
enum class CullMode
{
    None,
    Clockwise,
    CounterClockwise,
};

} // namespace kha::graphics4
