#pragma once

#include "kha/math/FastMatrix4.h"

#include <array>
#include <cstdint>
#include <optional>

namespace com::gEngine::display
{

// A rectangle as a draw placed it on the virtual screen: the rectangle in its own coordinates, in twips (1/20 pixel,
// the unit of the SWF hit shapes), and the inverse of the matrix it was drawn with. A point is inside when the inverse
// takes it strictly within the rectangle, edges outside.
class HitArea
{
public:
    // The area of the rectangle drawn with drawn; none when drawn cannot be inverted (a determinant below 0.000001 or
    // not finite), which holds no point.
    static std::optional<HitArea> of(const kha::math::FastMatrix4& drawn, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom);

    // The point in virtual-screen pixels.
    bool contains(float x, float y) const;

private:
    HitArea(const std::array<float, 4>& xRow_, const std::array<float, 4>& yRow_, int32_t left_, int32_t top_,
            int32_t right_, int32_t bottom_)
        : xRow(xRow_), yRow(yRow_), left(left_), top(top_), right(right_), bottom(bottom_)
    {
    }

    // The rows of the inverse that give the point's own x and y: (x, y, 0, 1) times them, term by term, as
    // FastMatrix4::multvec sums.
    std::array<float, 4> xRow;
    std::array<float, 4> yRow;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

} // namespace com::gEngine::display
