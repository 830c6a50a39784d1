#pragma once

namespace kha::graphics4
{

// Pixel formats of textures and render targets. RGBA32 is 8 bits a channel, RGBA128 a 32-bit float a channel, RGBA64 a
// 16-bit float a channel; L8 is one 8-bit channel, A32 and A16 one float channel.
enum class TextureFormat
{
    RGBA32,
    L8,
    RGBA128,
    DEPTH16,
    RGBA64,
    A32,
    A16,
};

} // namespace kha::graphics4
