/*
 * Builds a hit area from the matrix a rectangle was drawn with by keeping only the two rows of its
 * inverse that give local x and y, then tests screen points against the twip rectangle in double
 * precision.
 */
#include "com/gEngine/display/HitArea.h"

#include <cmath>

namespace com::gEngine::display
{

std::optional<HitArea> HitArea::of(const kha::math::FastMatrix4& drawn, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom)
{
    const float det = drawn.determinant();
    // A singular or non-finite matrix has no inverse to map points back with.
    if (!std::isfinite(det) || std::abs(det) < 0.000001f)
    {
        return std::nullopt;
    }
    const kha::math::FastMatrix4 m = drawn.inverse();
    return HitArea({m._00, m._10, m._20, m._30}, {m._01, m._11, m._21, m._31}, left, top, right, bottom);
}

bool HitArea::contains(float x, float y) const
{
    const auto u = static_cast<double>(xRow[0] * x + xRow[1] * y + xRow[2] * 0.0f + xRow[3] * 1.0f);
    const auto v = static_cast<double>(yRow[0] * x + yRow[1] * y + yRow[2] * 0.0f + yRow[3] * 1.0f);
    // Twips become pixels here: a left of 200 twips is 10.0 pixels, so u must exceed 10.0.
    return left / 20.0 < u && u < right / 20.0 && top / 20.0 < v && v < bottom / 20.0;
}

} // namespace com::gEngine::display
