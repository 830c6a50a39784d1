#pragma once

#include "kha/graphics4/MipMapFilter.h"
#include "kha/graphics4/TextureFilter.h"

#include <cstdint>
#include <optional>

namespace com::gEngine::painters
{

// The key of a batch: draws join one batch only while every field is equal.
class PaintInfo
{
public:
    int32_t texture = 0;
    // The vertex layout of the draw (sprites: 0 plain, 1 alpha, 2 colour transform).
    int32_t drawMode = 0;
    // Index of the blend preset (sprites: 0 default, 1 none, 2 add).
    int32_t blend = 0;
    std::optional<kha::graphics4::TextureFilter> textureFilter;
    std::optional<kha::graphics4::MipMapFilter> mipMapFilter;

    // Field by field; two unset filters are equal, an unset and a set one differ.
    bool equal(const PaintInfo& other) const
    {
        return texture == other.texture && drawMode == other.drawMode && blend == other.blend &&
               textureFilter == other.textureFilter && mipMapFilter == other.mipMapFilter;
    }
};

} // namespace com::gEngine::painters
