#pragma once

#include "extraSwf/swfDecoder/format/Color.h"
#include "extraSwf/swfDecoder/format/Geometry.h"

#include <variant>

namespace extraSwf::swfDecoder
{

// The colour of one mesh piece: Solid (index 0) or Gradient (index 1), the gradient with the colours of
// its last two records and its SWF matrix unchanged (twips).
class ColorType
{
public:
    struct Solid
    {
        format::Rgba color;
    };
    struct Gradient
    {
        format::Rgba color0;
        format::Rgba color1;
        format::MatrixRecord matrix;
    };

    ColorType(Solid solid) : value(solid) {}
    ColorType(Gradient gradient) : value(gradient) {}

    const Solid* solid() const { return std::get_if<Solid>(&value); }
    const Gradient* gradient() const { return std::get_if<Gradient>(&value); }

    std::variant<Solid, Gradient> value;
};

} // namespace extraSwf::swfDecoder
