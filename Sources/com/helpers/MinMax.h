#pragma once

#include "com/helpers/FastPoint.h"
#include "kha/math/FastVector4.h"

namespace kha::math
{
class FastMatrix3;
class FastMatrix4;
struct FastVector2;
} // namespace kha::math

namespace com::helpers
{

// An axis-aligned box of 32-bit floats with an explicit empty state.
//
// The empty coordinates are min (+inf, +inf), max (-inf, -inf): neutral for growing, failing every overlap
// test. The flag isEmpty is not always in step with them: a new box has the empty coordinates but reports
// isEmpty false; reset sets both. The extent test (set, setFrom, from, mergeVec, mergeRec) sets isEmpty when
// the width or height is negative (a NaN extent does not count as negative). Coordinates are replaced only on
// a strictly true comparison, so NaN never replaces one. Everything but from works in place.
class MinMax
{
public:
    FastPoint min;
    FastPoint max;
    bool isEmpty = false;

    MinMax();

    static MinMax from(float minX, float minY, float maxX, float maxY);

    void reset();
    // Stores the four values unchanged (no reordering), then the extent test.
    void set(float minX, float minY, float maxX, float maxY);
    // Copies other's coordinates (not its flag), then the extent test.
    void setFrom(const MinMax& other);
    // Grows to include other; empty only when both were.
    void merge(const MinMax& other);
    // Disjoint boxes give the empty box; touching boxes give a box of zero width or height. An overlapping
    // intersection leaves isEmpty as it was.
    void intersection(const MinMax& other);
    void mergeVec(const kha::math::FastVector2& v);
    // As mergeVec, then isEmpty false. Inline: sprites merge every corner they write.
    void mergeVec4(const kha::math::FastVector4& v)
    {
        growTo(v.x, v.y);
        isEmpty = false;
    }
    // 64-bit comparisons, values stored rounded; then isEmpty false.
    void mergeValue(double x, double y);
    // 64-bit; grows to include the rectangle x, y, width, height; then the extent test.
    void mergeRec(double x, double y, double width, double height);
    // The bound of the four transformed corners (x, y, 0, 1), without division by w. A box flagged empty
    // is left alone.
    void transform(const kha::math::FastMatrix4& m);
    // As transform with a projective divide; the flag comes from the extent test.
    void transform3(const kha::math::FastMatrix3& m);
    void addBorderWidth(float value);
    void addBorderHeight(float value);
    // A negative factor is not compensated: min and max are not swapped.
    void scale(float sx, float sy);
    float width() const;
    float height() const;

private:
    void extentTest();
    // Written as selections, not branches, so they compile to minimum and maximum instructions; a NaN
    // compares false and keeps the coordinate.
    void growTo(float x, float y)
    {
        min.x = min.x > x ? x : min.x;
        min.y = min.y > y ? y : min.y;
        max.x = x > max.x ? x : max.x;
        max.y = y > max.y ? y : max.y;
    }
};

} // namespace com::helpers
