#pragma once

namespace kha::graphics4
{

// Factors of the blend equation, for the source (the shader's output) and the destination (the target).
enum class BlendingFactor
{
    Undefined,
    BlendOne,
    BlendZero,
    SourceAlpha,
    DestinationAlpha,
    InverseSourceAlpha,
    InverseDestinationAlpha,
    SourceColor,
    DestinationColor,
    InverseSourceColor,
    InverseDestinationColor,
};

} // namespace kha::graphics4
