#pragma once

#include <cstdint>

namespace kha
{

// Options of the window's framebuffer; the defaults are what the game runs with.
struct FramebufferOptions
{
    int32_t frequency = 60;
    bool verticalSync = true;
    int32_t colorBufferBits = 32;
    int32_t depthBufferBits = 16;
    int32_t stencilBufferBits = 8;
    int32_t samplesPerPixel = 1;
};

} // namespace kha
