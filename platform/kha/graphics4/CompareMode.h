#pragma once

namespace kha::graphics4
{

// Depth comparison.
enum class CompareMode
{
    Always,
    Never,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
};

} // namespace kha::graphics4
