/*
 * Tests the 4 by 4 and 3 by 3 float matrices. The constructor takes its arguments row by row,
 * while the _cr fields name column then row. columnMajor lays the columns out one after another.
 * Factories and products map points as column vectors, with a * b applying b first. inverse undoes
 * a matrix and raises a lang::Error when the determinant is too close to zero. Most tests loop
 * over a table of cases under SCOPED_TRACE, so a failure names its case.
 */
#include "kha/math/FastMatrix3.h"
#include "kha/math/FastMatrix4.h"

#include "kit/Errors.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using kha::math::FastMatrix3;
using kha::math::FastMatrix4;
using kha::math::FastVector2;
using kha::math::FastVector4;

namespace
{

// Compares every element within the tolerance, so a failure reports the column and row of each
// element that differs rather than stopping at the first.
void expectNear(const FastMatrix4& actual, const FastMatrix4& expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            EXPECT_NEAR(actual.get(c, r), expected.get(c, r), tolerance) << "column " << c << " row " << r;
        }
    }
}

void expectNear(const FastMatrix3& actual, const FastMatrix3& expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            EXPECT_NEAR(actual.get(c, r), expected.get(c, r), tolerance) << "column " << c << " row " << r;
        }
    }
}

} // namespace

TEST(FastMatrix4, ConstructorTakesRowsAndElementsNameColumnThenRow)
{
    // The arguments are rows, so _31 (column 3, row 1) is the last element of the second row: 8.
    const FastMatrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    struct Case
    {
        float value;
        float expected;
        const char* name;
    };
    const Case cases[] = {
        {m._00, 1, "_00"},  {m._10, 2, "_10"},  {m._20, 3, "_20"},  {m._30, 4, "_30"},
        {m._01, 5, "_01"},  {m._11, 6, "_11"},  {m._21, 7, "_21"},  {m._31, 8, "_31"},
        {m._02, 9, "_02"},  {m._12, 10, "_12"}, {m._22, 11, "_22"}, {m._32, 12, "_32"},
        {m._03, 13, "_03"}, {m._13, 14, "_13"}, {m._23, 15, "_23"}, {m._33, 16, "_33"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
    // Uploaded column by column: the first column is the first element of each row.
    const auto columns = m.columnMajor();
    EXPECT_EQ(columns[0], 1);
    EXPECT_EQ(columns[1], 5);
    EXPECT_EQ(columns[4], 2);
    // Index c * 4 + r holds column c, row r: index 12 is column 3, row 0, the fourth argument, 4.
    EXPECT_EQ(columns[12], 4);
    EXPECT_EQ(columns[15], 16);
}

TEST(FastMatrix3, ConstructorTakesRowsAndElementsNameColumnThenRow)
{
    const FastMatrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Listed in the order the arguments fill them, row by row, so the i-th value must be i + 1.
    const float values[] = {m._00, m._10, m._20, m._01, m._11, m._21, m._02, m._12, m._22};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(values[i], static_cast<float>(i + 1)) << "element " << i;
    }
}

// Each case maps one point through a matrix built by the factories and products.
TEST(FastMatrix4, FactoriesAndProductOrderOnColumnVectors)
{
    // As a float, cos(quarter) is not exactly zero, so the rotation cases land only near their
    // axes, within the 1e-4 tolerance below.
    const float quarter = static_cast<float>(M_PI / 2);
    struct Case
    {
        const char* name;
        FastMatrix4 matrix;
        FastVector4 point;
        FastVector4 expected;
    };
    const Case cases[] = {
        {"identity", FastMatrix4::identity(), {3, 4, 5, 1}, {3, 4, 5, 1}},
        {"default is identity", FastMatrix4(), {3, 4, 5, 1}, {3, 4, 5, 1}},
        {"translation", FastMatrix4::translation(10, 20, 30), {1, 2, 3, 1}, {11, 22, 33, 1}},
        {"translation ignores directions", FastMatrix4::translation(10, 20, 30), {1, 2, 3, 0}, {1, 2, 3, 0}},
        {"scale", FastMatrix4::scale(2, 3, 4), {1, 1, 1, 1}, {2, 3, 4, 1}},
        {"rotationZ turns x to y", FastMatrix4::rotationZ(quarter), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"rotationX turns y to z", FastMatrix4::rotationX(quarter), {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"rotationY turns z to x", FastMatrix4::rotationY(quarter), {0, 0, 1, 1}, {1, 0, 0, 1}},
        // a * b applies b first: scale, then translate.
        {"T * S", FastMatrix4::translation(10, 0, 0) * FastMatrix4::scale(2, 2, 2), {1, 1, 0, 1}, {12, 2, 0, 1}},
        {"S * T", FastMatrix4::scale(2, 2, 2) * FastMatrix4::translation(10, 0, 0), {1, 1, 0, 1}, {22, 2, 0, 1}},
        {"orthogonal top-left",
         FastMatrix4::orthogonalProjection(0, 1280, 720, 0, 0.1f, 1000),
         {0, 0, 0, 1},
         {-1, 1, -1.0002f, 1}},
        {"orthogonal bottom-right",
         FastMatrix4::orthogonalProjection(0, 1280, 720, 0, 0.1f, 1000),
         {1280, 720, 0, 1},
         {1, -1, -1.0002f, 1}},
        {"lifted 2D transform",
         FastMatrix4::fromFastMatrix3(FastMatrix3::translation(5, 6) * FastMatrix3::scale(2, 3)),
         {1, 1, 7, 1},
         {7, 9, 7, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Traced for T * S: (1, 1, 0, 1) is scaled to (2, 2, 0, 1), then moved to (12, 2, 0, 1).
        // For S * T it is moved to (11, 1, 0, 1), then scaled to (22, 2, 0, 1). In the orthogonal
        // cases z = 0 goes to -(1000 + 0.1) / (1000 - 0.1), which is -1.0002, and y = 0 goes to 1,
        // so row 0 of the screen is the top.
        const FastVector4 p = c.matrix.multvec(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(p.w, c.expected.w, 1e-4f);
    }
}

TEST(FastMatrix3, FactoriesAndProductOrderOnColumnVectors)
{
    struct Case
    {
        const char* name;
        FastMatrix3 matrix;
        FastVector2 point;
        FastVector2 expected;
    };
    const Case cases[] = {
        {"identity", FastMatrix3::identity(), {3, 4}, {3, 4}},
        {"translation", FastMatrix3::translation(10, 20), {1, 2}, {11, 22}},
        {"scale", FastMatrix3::scale(0.75f, 0.75f), {100, 200}, {75, 150}},
        {"rotation turns x to y", FastMatrix3::rotation(static_cast<float>(M_PI / 2)), {1, 0}, {0, 1}},
        {"T * S", FastMatrix3::translation(10, 0) * FastMatrix3::scale(2, 2), {1, 1}, {12, 2}},
        {"S * T", FastMatrix3::scale(2, 2) * FastMatrix3::translation(10, 0), {1, 1}, {22, 2}},
        {"projective divide", FastMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 2), {4, 6}, {2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The projective divide case shows that multvec divides by the third result: its last
        // element is 2, so (4, 6) becomes (2, 3). In T * S, (1, 1) is scaled to (2, 2), then moved
        // to (12, 2).
        const FastVector2 p = c.matrix.multvec(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
    }
    // The rotation block is (cos, -sin; sin, cos).
    const FastMatrix3 r = FastMatrix3::rotation(0.5f);
    // _10 is column 1, row 0: the second element of the first row, which holds -sin.
    EXPECT_FLOAT_EQ(r._10, -std::sin(0.5f));
    EXPECT_FLOAT_EQ(r._01, std::sin(0.5f));
}

TEST(FastMatrix4, InverseUndoesTheMatrix)
{
    const FastMatrix4 matrices[] = {
        FastMatrix4::identity(),
        FastMatrix4::translation(3, -4, 5) * FastMatrix4::rotationZ(0.7f) * FastMatrix4::scale(2, 0.5f, 3),
        FastMatrix4::orthogonalProjection(0, 1920, 1080, 0, -1, 1),
        FastMatrix4(2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 1, 2, 0, 2, 1, 1),
    };
    for (const FastMatrix4& m : matrices)
    {
        // Both products are checked, since an inverse that is right on one side only would still
        // pass the other check.
        expectNear(m * m.inverse(), FastMatrix4::identity(), 1e-4f);
        expectNear(m.inverse() * m, FastMatrix4::identity(), 1e-4f);
    }
    // For a scale matrix the determinant is the product of the diagonal, 2 * 3 * 4 * 1 = 24, and
    // the inverse takes each factor's reciprocal.
    EXPECT_FLOAT_EQ(FastMatrix4::scale(2, 3, 4).determinant(), 24);
    expectNear(FastMatrix4::scale(2, 4, 8).inverse(), FastMatrix4::scale(0.5f, 0.25f, 0.125f));
}

TEST(FastMatrix3, InverseUndoesTheMatrix)
{
    const FastMatrix3 m = FastMatrix3::translation(7, -2) * FastMatrix3::rotation(1.1f) * FastMatrix3::scale(3, 0.25f);
    expectNear(m * m.inverse(), FastMatrix3::identity());
    // Only the diagonal 2, 5, 1 is non-zero, so the determinant is 10.
    EXPECT_FLOAT_EQ(FastMatrix3::scale(2, 5).determinant(), 10);
}

TEST(FastMatrix, InverseBelowTheDeterminantLimitRaises)
{
    // Determinants just below and just above 0.000001, of either sign.
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix4::scale(0.0000009f, 1, 1).inverse(); }), "determinant is too small");
    // A determinant of -0.0000009 is refused like a positive one, so the limit applies to its
    // magnitude.
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix4::scale(1, -0.0000009f, 1).inverse(); }), "determinant is too small");
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix4::empty().inverse(); }), "determinant is too small");
    // 0.0005 * 0.001 gives a determinant of 0.0000005, below the limit even though neither factor
    // is.
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix3::scale(0.0005f, 0.001f).inverse(); }), "determinant is too small");
    // The second row is twice the first, so the determinant is exactly zero.
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix3(1, 2, 0, 2, 4, 0, 0, 0, 1).inverse(); }), "determinant is too small");
    // Just above the limit (0.0000011) the inverse is computed, and errorOf reports "no error".
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix4::scale(0.0000011f, 1, 1).inverse(); }), "no error");
    EXPECT_EQ(kit::errorOf([] { (void)FastMatrix3::scale(-0.0000011f, 1).inverse(); }), "no error");
}
