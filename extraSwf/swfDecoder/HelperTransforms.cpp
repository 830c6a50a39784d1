/*
 * Builds a 3x3 affine matrix from an SWF matrix record, with its optional scale and rotate parts
 * and its translation turned from twips into pixels.
 */
#include "extraSwf/swfDecoder/HelperTransforms.h"

namespace extraSwf::swfDecoder
{

kha::math::FastMatrix3 HelperTransforms::transformMatrix(const format::MatrixRecord& m)
{
    kha::math::FastMatrix3 result = kha::math::FastMatrix3::identity();
    if (m.scale)
    {
        result._00 = static_cast<float>(m.scale->x);
        result._11 = static_cast<float>(m.scale->y);
    }
    if (m.rotate)
    {
        // Row 0, column 1 and row 1, column 0.
        result._10 = static_cast<float>(m.rotate->rs1);
        result._01 = static_cast<float>(m.rotate->rs0);
    }
    // A translate of (400, -60) twips becomes (20, -3); multiplying the translation by result
    // keeps the linear part and puts that offset in the last column.
    const auto translation = kha::math::FastMatrix3::translation(static_cast<float>(m.translate.x / 20.0),
                                                                 static_cast<float>(m.translate.y / 20.0));
    return translation.multmat(result);
}

} // namespace extraSwf::swfDecoder
