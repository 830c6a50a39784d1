/*
 * Implements 3x3 float matrices for 2D transforms. A table of pointers to members lets get, set
 * and the element loops address the named fields by column and row. Constructors and factories
 * take values row by row. inverse refuses determinants below a fixed threshold.
 */
#include "kha/math/FastMatrix3.h"

#include "lang/Error.h"

#include <cassert>
#include <cmath>

namespace kha::math
{

namespace
{

using Element = float FastMatrix3::*;

// kElements[c][r]: the field of column c, row r.
constexpr Element kElements[3][3] = {
    {&FastMatrix3::_00, &FastMatrix3::_01, &FastMatrix3::_02},
    {&FastMatrix3::_10, &FastMatrix3::_11, &FastMatrix3::_12},
    {&FastMatrix3::_20, &FastMatrix3::_21, &FastMatrix3::_22},
};

// Example: scale(0.0005f, 0.0005f) has determinant 2.5e-7, so inverse throws even though the
// matrix has an inverse.
constexpr float kMinimumDeterminant = 0.000001f;

} // namespace

// Arguments come row by row: m10 is column 1, row 0, and is stored in _10.
FastMatrix3::FastMatrix3(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12,
                         float m22)
    : _00(m00), _01(m01), _02(m02), _10(m10), _11(m11), _12(m12), _20(m20), _21(m21), _22(m22)
{
}

FastMatrix3 FastMatrix3::identity()
{
    return {};
}

FastMatrix3 FastMatrix3::empty()
{
    return {0, 0, 0, 0, 0, 0, 0, 0, 0};
}

FastMatrix3 FastMatrix3::translation(float x, float y)
{
    // The row-by-row order places x and y in _20 and _21.
    return {1, 0, x, 0, 1, y, 0, 0, 1};
}

FastMatrix3 FastMatrix3::scale(float x, float y)
{
    return {x, 0, 0, 0, y, 0, 0, 0, 1};
}

FastMatrix3 FastMatrix3::rotation(float alpha)
{
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

float FastMatrix3::get(int c, int r) const
{
    assert(c >= 0 && c < 3 && r >= 0 && r < 3);
    // The table maps (c, r) to a field, so get(2, 0) reads _20.
    return this->*kElements[c][r];
}

void FastMatrix3::set(int c, int r, float value)
{
    assert(c >= 0 && c < 3 && r >= 0 && r < 3);
    this->*kElements[c][r] = value;
}

FastMatrix3 FastMatrix3::add(const FastMatrix3& m) const
{
    FastMatrix3 out;
    for (const auto& column : kElements)
    {
        for (Element e : column)
        {
            out.*e = this->*e + m.*e;
        }
    }
    return out;
}

FastMatrix3 FastMatrix3::sub(const FastMatrix3& m) const
{
    // Subtracts by adding m scaled by -1.
    return add(m.mult(-1.0f));
}

FastMatrix3 FastMatrix3::mult(float value) const
{
    FastMatrix3 out;
    for (const auto& column : kElements)
    {
        for (Element e : column)
        {
            out.*e = this->*e * value;
        }
    }
    return out;
}

FastMatrix3 FastMatrix3::multmat(const FastMatrix3& m) const
{
    FastMatrix3 out;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            // Row r of this times column c of m. Example: translation(1, 0) * scale(2, 2) maps (1,
            // 0) first to (2, 0), then to (3, 0).
            out.set(c, r, get(0, r) * m.get(c, 0) + get(1, r) * m.get(c, 1) + get(2, r) * m.get(c, 2));
        }
    }
    return out;
}

FastVector2 FastMatrix3::multvec(const FastVector2& v) const
{
    // For affine matrices _02 and _12 are 0 and _22 is 1, so w is 1 and the division changes
    // nothing.
    const float w = _02 * v.x + _12 * v.y + _22;
    return {(_00 * v.x + _10 * v.y + _20) / w, (_01 * v.x + _11 * v.y + _21) / w};
}

FastMatrix3 FastMatrix3::transpose() const
{
    // Passing the fields column by column as rows swaps rows and columns.
    return {_00, _01, _02, _10, _11, _12, _20, _21, _22};
}

float FastMatrix3::determinant() const
{
    return _00 * (_11 * _22 - _21 * _12) - _10 * (_01 * _22 - _21 * _02) + _20 * (_01 * _12 - _11 * _02);
}

FastMatrix3 FastMatrix3::inverse() const
{
    const float det = determinant();
    if (std::fabs(det) < kMinimumDeterminant)
    {
        throw lang::Error("determinant is too small");
    }
    const float k = 1.0f / det;
    // The adjugate, written row by row, scaled by 1 / det.
    return {(_11 * _22 - _21 * _12) * k, (_20 * _12 - _10 * _22) * k, (_10 * _21 - _20 * _11) * k,
            (_21 * _02 - _01 * _22) * k, (_00 * _22 - _20 * _02) * k, (_20 * _01 - _00 * _21) * k,
            (_01 * _12 - _11 * _02) * k, (_10 * _02 - _00 * _12) * k, (_00 * _11 - _10 * _01) * k};
}

} // namespace kha::math
