#pragma once

#include "extraSwf/swfDecoder/format/Geometry.h"
#include "kha/math/FastMatrix3.h"

namespace extraSwf::swfDecoder
{

class HelperTransforms
{
public:
    // The SWF matrix with its translation turned from twips into pixels: rows (sx, rs1, tx / 20),
    // (rs0, sy, ty / 20), (0, 0, 1).
    static kha::math::FastMatrix3 transformMatrix(const format::MatrixRecord& m);
};

} // namespace extraSwf::swfDecoder
