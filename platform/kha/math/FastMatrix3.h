#pragma once

#include "kha/math/FastVector2.h"

namespace kha::math
{

// A 3x3 matrix of 32-bit floats for 2D transforms of column vectors (x, y, 1).
//
// In an element name such as `_20` the first digit is the column and the second the row, so `_20` and
// `_21` hold the translation. The constructor takes the elements row by row. `a * b` (`a.multmat(b)`)
// applies b to a point first.
class FastMatrix3
{
public:
    float _00 = 1.0f, _01 = 0.0f, _02 = 0.0f;
    float _10 = 0.0f, _11 = 1.0f, _12 = 0.0f;
    float _20 = 0.0f, _21 = 0.0f, _22 = 1.0f;

    // The identity.
    FastMatrix3() = default;
    FastMatrix3(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22);

    static FastMatrix3 identity();
    static FastMatrix3 empty();
    static FastMatrix3 translation(float x, float y);
    static FastMatrix3 scale(float x, float y);
    // Turns by alpha radians: the upper-left block is (cos, -sin; sin, cos).
    static FastMatrix3 rotation(float alpha);

    // Element of column c, row r (both 0 to 2).
    float get(int c, int r) const;
    void set(int c, int r, float value);

    FastMatrix3 add(const FastMatrix3& m) const;
    FastMatrix3 sub(const FastMatrix3& m) const;
    FastMatrix3 mult(float value) const;
    FastMatrix3 multmat(const FastMatrix3& m) const;
    // Maps the point (v.x, v.y, 1) and divides by the resulting third component.
    FastVector2 multvec(const FastVector2& v) const;
    FastMatrix3 transpose() const;
    float determinant() const;
    // Raises "determinant is too small" when |determinant| < 0.000001.
    FastMatrix3 inverse() const;

    FastMatrix3 operator*(const FastMatrix3& m) const { return multmat(m); }
    bool operator==(const FastMatrix3& m) const = default;
};

} // namespace kha::math
