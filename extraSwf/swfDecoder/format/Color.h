#pragma once

#include <cstdint>
#include <optional>

namespace extraSwf::swfDecoder::format
{

// A colour of channels 0 to 255; colours stored as RGB in the file get a = 255.
struct Rgba
{
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 255;

    bool operator==(const Rgba&) const = default;
};

// One set of colour-transform terms, signed as the file stores them.
struct ColorTerms
{
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 0;

    bool operator==(const ColorTerms&) const = default;
};

// SWF CXFORM / CXFORMWITHALPHA: add terms in channel units, multipliers in 8.8 fixed point (256 is 1.0).
// A CXFORM without alpha gives the alpha terms 0 (add) and 256 (multiply).
struct ColorTransform
{
    std::optional<ColorTerms> add;
    std::optional<ColorTerms> mult;

    bool operator==(const ColorTransform&) const = default;
};

} // namespace extraSwf::swfDecoder::format
