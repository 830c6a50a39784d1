#pragma once

namespace kha::graphics4
{

// How often a buffer's data changes: once (static) or between draws (dynamic).
enum class Usage
{
    StaticUsage,
    DynamicUsage,
    ReadableUsage,
};

} // namespace kha::graphics4
