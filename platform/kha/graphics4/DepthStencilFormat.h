#pragma once

namespace kha::graphics4
{

// Depth and stencil buffers a render target gets besides its colour.
enum class DepthStencilFormat
{
    NoDepthAndStencil,
    DepthOnly,
    DepthAutoStencilAuto,
    Depth24Stencil8,
    Depth32Stencil8,
    Depth16,
};

} // namespace kha::graphics4
