#pragma once

namespace kha::graphics4
{

// How the weighted source and destination are combined.
enum class BlendingOperation
{
    Add,
    Subtract,
    ReverseSubtract,
    Min,
    Max,
};

} // namespace kha::graphics4
