#pragma once

namespace kha::graphics4
{

// What a texture coordinate outside 0 to 1 reads.
enum class TextureAddressing
{
    Repeat,
    Mirror,
    Clamp,
};

} // namespace kha::graphics4
