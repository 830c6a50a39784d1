/*
 * Table tests for the 2D affine Matrix and for Point. Each case copies a start matrix, applies one
 * operation and compares all six fields exactly, so the expected values are chosen to be exact in
 * float. Further tests check that mult matches concat and leaves its operands alone, the sign
 * convention of rotate against setRotation, point mapping and toString's format, and Point's lerp,
 * length and normalize.
 */
#include "com/helpers/Matrix.h"
#include "com/helpers/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using com::helpers::FastPoint;
using com::helpers::Matrix;
using com::helpers::Point;

namespace
{

// Compares field by field with EXPECT_EQ rather than a tolerance, and prints both matrices through
// toString on failure.
void expectMatrix(const Matrix& expected, const Matrix& m)
{
    const float Matrix::*fields[] = {&Matrix::a, &Matrix::b, &Matrix::c, &Matrix::d, &Matrix::tx, &Matrix::ty};
    for (auto field : fields)
    {
        EXPECT_EQ(expected.*field, m.*field) << "expected " << expected.toString() << ", got " << m.toString();
    }
}

} // namespace

TEST(Matrix, Operations)
{
    const float half = 0.5f;
    // Worked values: inverting (2,0,0,4,10,20) gives 1/2 and 1/4, and the move becomes -(10/2),
    // -(20/4) = -5, -5. The first case has determinant 1*4-2*2 = 0, and its expected row zeroes
    // the linear part and only negates the move.
    const struct
    {
        const char* name;
        Matrix start;
        // A plain function pointer, so each case's lambda must capture nothing.
        void (*op)(Matrix&);
        Matrix expected;
    } cases[] = {
        {"singular invert zeroes and negates the move", Matrix(1, 2, 2, 4, 5, -6), [](Matrix& m) { m.invert(); },
         Matrix(0, 0, 0, 0, -5, 6)},
        {"invert of a scale and move", Matrix(2, 0, 0, 4, 10, 20), [](Matrix& m) { m.invert(); },
         Matrix(half, 0, 0, 0.25f, -5, -5)},
        {"createBox overwrites everything", Matrix(9, 9, 9, 9, 9, 9), [](Matrix& m) { m.createBox(2, 3); },
         Matrix(2, 0, 0, 3, 0, 0)},
        {"createGradientBox", Matrix(), [](Matrix& m) { m.createGradientBox(1638.4f, 819.2f); },
         Matrix(1, 0, 0, half, 819.2f, 409.6f)},
        {"scale", Matrix(1, 2, 3, 4, 5, 6), [](Matrix& m) { m.scale(2, 10); }, Matrix(2, 20, 6, 40, 10, 60)},
        {"translate", Matrix(1, 2, 3, 4, 5, 6), [](Matrix& m) { m.translate(1, -1); }, Matrix(1, 2, 3, 4, 6, 5)},
        {"concat applies this first", Matrix(2, 0, 0, 2, 1, 1), [](Matrix& m) { m.concat(Matrix(1, 0, 0, 1, 10, 20)); },
         Matrix(2, 0, 0, 2, 11, 21)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Work on a copy, since the case table is const.
        Matrix m = c.start;
        c.op(m);
        expectMatrix(c.expected, m);
    }
}

TEST(Matrix, MultEqualsConcatAndLeavesOperands)
{
    const Matrix a(1, 2, 3, 4, 5, 6);
    const Matrix b(0.5f, -1, 2, 0.25f, -3, 7);
    Matrix concatenated = a;
    concatenated.concat(b);
    expectMatrix(concatenated, a.mult(b));
    expectMatrix(Matrix(1, 2, 3, 4, 5, 6), a);
}

TEST(Matrix, SetRotationAndRotateUseOppositeSigns)
{
    const float theta = 0.7f;
    Matrix rotated;
    rotated.rotate(theta);
    Matrix set;
    set.setRotation(theta);
    // rotate puts +sin at b and -sin at c, and setRotation is expected to hold the mirrored signs
    // with the same a.
    EXPECT_FLOAT_EQ(std::sin(theta), rotated.b);
    EXPECT_FLOAT_EQ(-std::sin(theta), rotated.c);
    EXPECT_EQ(-rotated.b, set.b);
    EXPECT_EQ(-rotated.c, set.c);
    EXPECT_EQ(rotated.a, set.a);
}

TEST(Matrix, PointTransforms)
{
    const Matrix m(2, 0, 0, 3, 10, 20);
    const FastPoint moved = m.transformPoint(FastPoint(0, 0));
    EXPECT_EQ(10, moved.x);
    EXPECT_EQ(20, moved.y);
    // deltaTransformPoint leaves out tx and ty, so (1, 1) scaled by 2 and 3 gives (2, 3).
    const FastPoint turned = m.deltaTransformPoint(FastPoint(1, 1));
    EXPECT_EQ(2, turned.x);
    EXPECT_EQ(3, turned.y);
    EXPECT_EQ("(a=2, b=0, c=0, d=3, tx=10, ty=20)", m.toString());
}

TEST(Point, LengthsAndNormalize)
{
    EXPECT_EQ(3.0, Point::Lerp(2, 4, 0.5));
    EXPECT_EQ(5.0, Point::Length(Point(0, 0), Point(3, 4)));
    Point p(3, 4);
    p.normalize();
    EXPECT_DOUBLE_EQ(0.6, p.x);
    EXPECT_DOUBLE_EQ(1.0, p.length());
    // A zero-length point ends with NaN coordinates after normalize rather than staying at zero.
    Point zero;
    zero.normalize();
    EXPECT_TRUE(std::isnan(zero.x));
}
