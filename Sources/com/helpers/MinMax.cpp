/*
 * Implements the bounding box. A box is grown from the neutral empty coordinates point by point or
 * rectangle by rectangle, combined with other boxes, mapped through Kha matrices, and padded or
 * scaled. Operations differ in how they update isEmpty: the extent test recomputes it from the
 * coordinates, while mergeVec4 and mergeValue simply clear it. Both transforms go through
 * remapCorners, which rebuilds the box from its mapped corners after a reset.
 */
#include "com/helpers/MinMax.h"

#include "kha/math/FastMatrix3.h"
#include "kha/math/FastMatrix4.h"
#include "kha/math/FastVector2.h"
#include "kha/math/FastVector4.h"

#include <array>
#include <limits>

namespace com::helpers
{

namespace
{

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Replaces the box by the bound of its four corners as `mergeCorner` maps and merges them; a box flagged
// empty stays as it is.
template <typename MergeCorner> void remapCorners(MinMax& box, MergeCorner mergeCorner)
{
    if (box.isEmpty)
    {
        return;
    }
    // All four corners are needed, since under rotation or shear any of them can become an
    // extreme. They are captured before reset overwrites min and max.
    const std::array<FastPoint, 4> corners = {FastPoint(box.min.x, box.min.y), FastPoint(box.max.x, box.max.y),
                                              FastPoint(box.min.x, box.max.y), FastPoint(box.max.x, box.min.y)};
    box.reset();
    for (const FastPoint& p : corners)
    {
        mergeCorner(p);
    }
}

} // namespace

MinMax::MinMax() : min(kInfinity, kInfinity), max(-kInfinity, -kInfinity) {}

MinMax MinMax::from(float minX, float minY, float maxX, float maxY)
{
    MinMax box;
    // Goes through set, so reversed input such as from(5, 0, 1, 1) comes out flagged empty.
    box.set(minX, minY, maxX, maxY);
    return box;
}

void MinMax::reset()
{
    min.setTo(kInfinity, kInfinity);
    max.setTo(-kInfinity, -kInfinity);
    isEmpty = true;
}

void MinMax::extentTest()
{
    // A zero extent counts as non-empty: set(0, 0, 0, 0) is a point box with isEmpty false. The
    // neutral coordinates give -inf extents and test empty.
    isEmpty = (max.x - min.x < 0.0f) || (max.y - min.y < 0.0f);
}

void MinMax::set(float minX, float minY, float maxX, float maxY)
{
    min.setTo(minX, minY);
    max.setTo(maxX, maxY);
    extentTest();
}

void MinMax::setFrom(const MinMax& other)
{
    set(other.min.x, other.min.y, other.max.x, other.max.y);
}

void MinMax::merge(const MinMax& other)
{
    if (min.x > other.min.x)
    {
        min.x = other.min.x;
    }
    if (min.y > other.min.y)
    {
        min.y = other.min.y;
    }
    if (other.max.x > max.x)
    {
        max.x = other.max.x;
    }
    if (other.max.y > max.y)
    {
        max.y = other.max.y;
    }
    // Coordinates are merged even from a box flagged empty; if that box holds the neutral
    // coordinates, they change nothing.
    isEmpty = isEmpty && other.isEmpty;
}

void MinMax::intersection(const MinMax& other)
{
    // The comparisons are strict, so boxes that share only an edge pass here and leave a result of
    // zero width or height.
    if (min.x > other.max.x || other.min.x > max.x || min.y > other.max.y || other.min.y > max.y)
    {
        reset();
        return;
    }
    if (min.x < other.min.x)
    {
        min.x = other.min.x;
    }
    if (other.min.y > min.y)
    {
        min.y = other.min.y;
    }
    if (max.x > other.max.x)
    {
        max.x = other.max.x;
    }
    if (max.y > other.max.y)
    {
        max.y = other.max.y;
    }
}

void MinMax::mergeVec(const kha::math::FastVector2& v)
{
    // Unlike mergeVec4, this runs the extent test afterwards. Merging (3, 4) into a reset box
    // gives min = max = (3, 4), which is flagged non-empty.
    growTo(v.x, v.y);
    extentTest();
}

void MinMax::mergeValue(double x, double y)
{
    // The comparison is in double, so a value only slightly beyond the bound may round back to the
    // same float when stored.
    if (static_cast<double>(min.x) > x)
    {
        min.x = static_cast<float>(x);
    }
    if (static_cast<double>(min.y) > y)
    {
        min.y = static_cast<float>(y);
    }
    if (x > static_cast<double>(max.x))
    {
        max.x = static_cast<float>(x);
    }
    if (y > static_cast<double>(max.y))
    {
        max.y = static_cast<float>(y);
    }
    isEmpty = false;
}

void MinMax::mergeRec(double x, double y, double width, double height)
{
    if (x < static_cast<double>(min.x))
    {
        min.x = static_cast<float>(x);
    }
    if (y < static_cast<double>(min.y))
    {
        min.y = static_cast<float>(y);
    }
    // The far edges are summed in double. Example: mergeRec(10, 0, 5, 2) on a reset box gives min
    // (10, 0) and max (15, 2).
    if (x + width > static_cast<double>(max.x))
    {
        max.x = static_cast<float>(x + width);
    }
    if (y + height > static_cast<double>(max.y))
    {
        max.y = static_cast<float>(y + height);
    }
    extentTest();
}

void MinMax::transform(const kha::math::FastMatrix4& m)
{
    const auto mergeMapped = [&](const FastPoint& p)
    { mergeVec4(kha::math::FastVector4(m._00 * p.x + m._10 * p.y + m._30, m._01 * p.x + m._11 * p.y + m._31)); };
    remapCorners(*this, mergeMapped);
}

void MinMax::transform3(const kha::math::FastMatrix3& m)
{
    const auto mergeMapped = [&](const FastPoint& p)
    {
        const float w = m._02 * p.x + m._12 * p.y + m._22;
        const float nx = m._00 * p.x + m._10 * p.y + m._20;
        const float ny = m._01 * p.x + m._11 * p.y + m._21;
        // The division is done in double, then narrowed; for an affine matrix w is 1 and the
        // divide changes nothing.
        mergeVec(kha::math::FastVector2(static_cast<float>(static_cast<double>(nx) / static_cast<double>(w)),
                                        static_cast<float>(static_cast<double>(ny) / static_cast<double>(w))));
    };
    // mergeVec runs the extent test after each corner, so the last corner decides the flag.
    remapCorners(*this, mergeMapped);
}

void MinMax::addBorderWidth(float value)
{
    // This pads both sides, so the width grows by twice value; isEmpty is not recomputed.
    min.x -= value;
    max.x += value;
}

void MinMax::addBorderHeight(float value)
{
    min.y -= value;
    max.y += value;
}

void MinMax::scale(float sx, float sy)
{
    min.x *= sx;
    max.x *= sx;
    min.y *= sy;
    max.y *= sy;
}

float MinMax::width() const
{
    // A box holding the neutral coordinates reports -inf.
    return max.x - min.x;
}

float MinMax::height() const
{
    return max.y - min.y;
}

} // namespace com::helpers
