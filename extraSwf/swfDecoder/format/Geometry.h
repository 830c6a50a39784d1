#pragma once

#include <cstdint>
#include <optional>

namespace extraSwf::swfDecoder::format
{

// SWF RECT, in twips.
struct Rect
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    bool operator==(const Rect&) const = default;
};

// SWF MATRIX: x' = scale.x·x + rotate.rs1·y + translate.x, y' = rotate.rs0·x + scale.y·y + translate.y, an
// absent scale counting as 1 and an absent rotate as 0. Translations are in twips.
struct MatrixRecord
{
    struct Scale
    {
        double x = 1.0;
        double y = 1.0;
        bool operator==(const Scale&) const = default;
    };
    struct Rotate
    {
        double rs0 = 0.0;
        double rs1 = 0.0;
        bool operator==(const Rotate&) const = default;
    };
    struct Translate
    {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Translate&) const = default;
    };

    std::optional<Scale> scale;
    std::optional<Rotate> rotate;
    Translate translate;

    bool operator==(const MatrixRecord&) const = default;
};

} // namespace extraSwf::swfDecoder::format
