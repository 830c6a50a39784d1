#pragma once

namespace kha::graphics4
{

// How texels are combined when a texture is scaled.
enum class TextureFilter
{
    PointFilter,
    LinearFilter,
    AnisotropicFilter,
};

} // namespace kha::graphics4
