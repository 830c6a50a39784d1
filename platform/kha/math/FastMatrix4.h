#pragma once

#include "kha/math/FastMatrix3.h"
#include "kha/math/FastVector4.h"

#include <array>

namespace kha::math
{

// A 4x4 matrix of 32-bit floats acting on column vectors (x, y, z, w).
//
// In an element name such as `_30` the first digit is the column and the second the row, so `_30`, `_31`
// and `_32` hold the translation. The constructor takes the elements row by row (`_00`, `_10`, `_20`, `_30`
// is the first row). `a * b` (`a.multmat(b)`) applies b to a point first.
class FastMatrix4
{
public:
    float _00 = 1.0f, _01 = 0.0f, _02 = 0.0f, _03 = 0.0f;
    float _10 = 0.0f, _11 = 1.0f, _12 = 0.0f, _13 = 0.0f;
    float _20 = 0.0f, _21 = 0.0f, _22 = 1.0f, _23 = 0.0f;
    float _30 = 0.0f, _31 = 0.0f, _32 = 0.0f, _33 = 1.0f;

    // The identity.
    FastMatrix4() = default;
    FastMatrix4(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31, float m02,
                float m12, float m22, float m32, float m03, float m13, float m23, float m33);

    static FastMatrix4 identity();
    static FastMatrix4 empty();
    static FastMatrix4 translation(float x, float y, float z);
    static FastMatrix4 scale(float x, float y, float z);
    static FastMatrix4 rotationX(float alpha);
    static FastMatrix4 rotationY(float alpha);
    // Turns the xy plane by alpha radians: the upper-left block is (cos, -sin; sin, cos).
    static FastMatrix4 rotationZ(float alpha);
    // Maps the box [left, right] x [bottom, top] x [-zn, -zf] to the clip cube -1..1 on each axis.
    static FastMatrix4 orthogonalProjection(float left, float right, float bottom, float top, float zn, float zf);
    // The 2D transform m lifted to 3D: z passes unchanged.
    static FastMatrix4 fromFastMatrix3(const FastMatrix3& m);

    // Element of column c, row r (both 0 to 3).
    float get(int c, int r) const;
    void set(int c, int r, float value);

    FastMatrix4 add(const FastMatrix4& m) const;
    FastMatrix4 sub(const FastMatrix4& m) const;
    FastMatrix4 mult(float value) const;
    FastMatrix4 multmat(const FastMatrix4& m) const;
    FastVector4 multvec(const FastVector4& v) const;
    FastMatrix4 transpose() const;
    float determinant() const;
    // Raises "determinant is too small" when |determinant| < 0.000001.
    FastMatrix4 inverse() const;

    // The 16 elements column by column, the layout OpenGL takes without transposing.
    std::array<float, 16> columnMajor() const;

    FastMatrix4 operator*(const FastMatrix4& m) const { return multmat(m); }
    bool operator==(const FastMatrix4& m) const = default;
};

} // namespace kha::math
