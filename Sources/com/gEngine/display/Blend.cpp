/*
 * Builds the named blend presets as four factors: colour source, colour destination, alpha source
 * and alpha destination. Each alias returns the preset it names.
 */
#include "com/gEngine/display/Blend.h"

namespace com::gEngine::display
{

using kha::graphics4::BlendingFactor;

Blend::Blend(Factor source, Factor destination, Factor alphaSource, Factor alphaDestination)
    : blendSource(source), blendDestination(destination), alphaBlendSource(alphaSource),
      alphaBlendDestination(alphaDestination)
{
}

Blend Blend::blendDefault()
{
    return {BlendingFactor::BlendOne, BlendingFactor::InverseSourceAlpha, BlendingFactor::BlendOne,
            BlendingFactor::InverseSourceAlpha};
}

Blend Blend::blendEnd()
{
    // The same factors as blendDefault.
    return blendDefault();
}

Blend Blend::blendNone()
{
    return {BlendingFactor::BlendOne, BlendingFactor::BlendZero, BlendingFactor::BlendOne, BlendingFactor::BlendZero};
}

Blend Blend::blendMultipass()
{
    // The same factors as blendNone.
    return blendNone();
}

Blend Blend::blendAdd()
{
    // Adds the source, scaled by its alpha, to the target.
    return {BlendingFactor::SourceAlpha, BlendingFactor::BlendOne, BlendingFactor::SourceAlpha,
            BlendingFactor::BlendOne};
}

Blend Blend::blendMultiply()
{
    // Colour destination is SourceColor, while alpha destination is SourceAlpha.
    return {BlendingFactor::SourceAlpha, BlendingFactor::SourceColor, BlendingFactor::SourceAlpha,
            BlendingFactor::SourceAlpha};
}

} // namespace com::gEngine::display
