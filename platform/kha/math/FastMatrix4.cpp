/*
 * Implements 4x4 float matrices acting on column vectors, built like the 3x3 type. Elements are
 * reached through a member table by column and row. Determinant and inverse both use cofactors
 * from 3x3 minors, which minor computes afresh each time, so inverse evaluates twenty 3x3
 * determinants. columnMajor flattens the result for GL.
 */
#include "kha/math/FastMatrix4.h"

#include "lang/Error.h"

#include <cassert>
#include <cmath>

namespace kha::math
{

namespace
{

using Element = float FastMatrix4::*;

// kElements[c][r]: the field of column c, row r.
constexpr Element kElements[4][4] = {
    {&FastMatrix4::_00, &FastMatrix4::_01, &FastMatrix4::_02, &FastMatrix4::_03},
    {&FastMatrix4::_10, &FastMatrix4::_11, &FastMatrix4::_12, &FastMatrix4::_13},
    {&FastMatrix4::_20, &FastMatrix4::_21, &FastMatrix4::_22, &FastMatrix4::_23},
    {&FastMatrix4::_30, &FastMatrix4::_31, &FastMatrix4::_32, &FastMatrix4::_33},
};

// The threshold inverse compares the absolute determinant against.
constexpr float kMinimumDeterminant = 0.000001f;

// Determinant of the 3x3 matrix left after removing column c and row r.
float minor(const FastMatrix4& m, int c, int r)
{
    // a[i][j] is column i, row j of the remaining 3x3 matrix. Example: minor(m, 1, 2) keeps
    // columns 0, 2, 3 and rows 0, 1, 3.
    float a[3][3];
    for (int i = 0, cc = 0; cc < 4; ++cc)
    {
        if (cc == c)
        {
            continue;
        }
        for (int j = 0, rr = 0; rr < 4; ++rr)
        {
            if (rr == r)
            {
                continue;
            }
            a[i][j++] = m.get(cc, rr);
        }
        ++i;
    }
    // The same 3x3 expansion as the 3x3 type, written on a[column][row].
    return a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
           a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
}

float cofactor(const FastMatrix4& m, int c, int r)
{
    const float value = minor(m, c, r);
    // The sign alternates like a checkerboard: (0, 0) keeps the sign and (1, 0) flips it.
    return (c + r) % 2 == 0 ? value : -value;
}

} // namespace

FastMatrix4::FastMatrix4(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31,
                         float m02, float m12, float m22, float m32, float m03, float m13, float m23, float m33)
    : _00(m00), _01(m01), _02(m02), _03(m03), _10(m10), _11(m11), _12(m12), _13(m13), _20(m20), _21(m21), _22(m22),
      _23(m23), _30(m30), _31(m31), _32(m32), _33(m33)
{
}

FastMatrix4 FastMatrix4::identity()
{
    return {};
}

FastMatrix4 FastMatrix4::empty()
{
    // Scaling the identity by 0 gives all sixteen elements 0.
    return FastMatrix4().mult(0.0f);
}

FastMatrix4 FastMatrix4::translation(float x, float y, float z)
{
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::scale(float x, float y, float z)
{
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::rotationX(float alpha)
{
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    // Rows 1 and 2 carry the turn, so x passes unchanged.
    return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::rotationY(float alpha)
{
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    // The sines sit at row 0, column 2 (+s) and row 2, column 0 (-s), opposite to rotationX's
    // pattern.
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::rotationZ(float alpha)
{
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::orthogonalProjection(float left, float right, float bottom, float top, float zn, float zf)
{
    // Requires right ≠ left, top ≠ bottom and zf ≠ zn, since each difference is a divisor.
    // Example: x = left gives 2·left/(right-left) − (right+left)/(right-left) = −1.
    const float tx = -(right + left) / (right - left);
    const float ty = -(top + bottom) / (top - bottom);
    // z = -zn maps to -1 and z = -zf to 1.
    const float tz = -(zf + zn) / (zf - zn);
    return {2 / (right - left), 0, 0, tx, 0, 2 / (top - bottom), 0, ty, 0, 0, -2 / (zf - zn), tz, 0, 0, 0, 1};
}

FastMatrix4 FastMatrix4::fromFastMatrix3(const FastMatrix3& m)
{
    // The 3x3 translation moves to column 3 and its third row to row 3. Row and column 2 stay as
    // in the identity, so z is untouched.
    return {m._00, m._10, 0, m._20, m._01, m._11, 0, m._21, 0, 0, 1, 0, m._02, m._12, 0, m._22};
}

float FastMatrix4::get(int c, int r) const
{
    assert(c >= 0 && c < 4 && r >= 0 && r < 4);
    return this->*kElements[c][r];
}

void FastMatrix4::set(int c, int r, float value)
{
    assert(c >= 0 && c < 4 && r >= 0 && r < 4);
    this->*kElements[c][r] = value;
}

FastMatrix4 FastMatrix4::add(const FastMatrix4& m) const
{
    FastMatrix4 out;
    for (const auto& column : kElements)
    {
        for (Element e : column)
        {
            out.*e = this->*e + m.*e;
        }
    }
    return out;
}

FastMatrix4 FastMatrix4::sub(const FastMatrix4& m) const
{
    return add(m.mult(-1.0f));
}

FastMatrix4 FastMatrix4::mult(float value) const
{
    FastMatrix4 out;
    for (const auto& column : kElements)
    {
        for (Element e : column)
        {
            out.*e = this->*e * value;
        }
    }
    return out;
}

FastMatrix4 FastMatrix4::multmat(const FastMatrix4& m) const
{
    FastMatrix4 out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            out.set(c, r,
                    get(0, r) * m.get(c, 0) + get(1, r) * m.get(c, 1) + get(2, r) * m.get(c, 2) +
                        get(3, r) * m.get(c, 3));
        }
    }
    return out;
}

FastVector4 FastMatrix4::multvec(const FastVector4& v) const
{
    // Unlike the 3x3 multvec, nothing is divided by w.
    return {_00 * v.x + _10 * v.y + _20 * v.z + _30 * v.w, _01 * v.x + _11 * v.y + _21 * v.z + _31 * v.w,
            _02 * v.x + _12 * v.y + _22 * v.z + _32 * v.w, _03 * v.x + _13 * v.y + _23 * v.z + _33 * v.w};
}

FastMatrix4 FastMatrix4::transpose() const
{
    FastMatrix4 out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            out.set(c, r, get(r, c));
        }
    }
    return out;
}

float FastMatrix4::determinant() const
{
    // Expansion along the first row.
    return _00 * cofactor(*this, 0, 0) + _10 * cofactor(*this, 1, 0) + _20 * cofactor(*this, 2, 0) +
           _30 * cofactor(*this, 3, 0);
}

FastMatrix4 FastMatrix4::inverse() const
{
    const float det = determinant();
    if (std::fabs(det) < kMinimumDeterminant)
    {
        throw lang::Error("determinant is too small");
    }
    const float k = 1.0f / det;
    // The inverse is the transposed cofactor matrix divided by the determinant.
    FastMatrix4 out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            // Swapping r and c while reading cofactors transposes them.
            out.set(c, r, cofactor(*this, r, c) * k);
        }
    }
    return out;
}

std::array<float, 16> FastMatrix4::columnMajor() const
{
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            // Index c * 4 + r: the x translation in _30 lands at index 12.
            out[static_cast<std::size_t>(c * 4 + r)] = get(c, r);
        }
    }
    return out;
}

} // namespace kha::math
