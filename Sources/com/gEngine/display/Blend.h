#pragma once

#include "kha/graphics4/BlendingFactor.h"

#include <optional>

namespace com::gEngine::display
{

// The four blend factors of a pipeline, and the named presets. A factor left unset keeps the pipeline's
// default (one, zero). Each preset returns a new value.
class Blend
{
public:
    using Factor = std::optional<kha::graphics4::BlendingFactor>;

    Factor blendSource;
    Factor blendDestination;
    Factor alphaBlendSource;
    Factor alphaBlendDestination;

    Blend() = default;
    Blend(Factor source, Factor destination, Factor alphaSource, Factor alphaDestination);

    // Premultiplied alpha over the target: one, inverse source alpha.
    static Blend blendDefault();
    static Blend blendEnd();
    // Replaces the target: one, zero.
    static Blend blendNone();
    static Blend blendMultipass();
    static Blend blendAdd();
    static Blend blendMultiply();
};

} // namespace com::gEngine::display
