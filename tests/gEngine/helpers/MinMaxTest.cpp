/*
 * Tests for the MinMax bounding box, whose isEmpty flag is kept apart from its coordinates. An
 * empty box holds +inf as min and -inf as max, so merging any real extent into it yields that
 * extent. The tests see the flag set by reset(), by from() when a max falls below its min, and by
 * an intersection that misses. The cases cover merge, intersection, growing by points and
 * rectangles, transforms through 3x3 and 4x4 matrices, and scaling with borders, each checked by
 * exact comparison of all five values.
 */
#include "com/helpers/MinMax.h"

#include "kha/math/FastMatrix3.h"
#include "kha/math/FastMatrix4.h"
#include "kha/math/FastVector2.h"
#include "kha/math/FastVector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using com::helpers::MinMax;

namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Box
{
    float minX, minY, maxX, maxY;
    bool isEmpty;
};

void expectBox(const Box& expected, const MinMax& box)
{
    EXPECT_EQ(expected.minX, box.min.x);
    EXPECT_EQ(expected.minY, box.min.y);
    EXPECT_EQ(expected.maxX, box.max.x);
    EXPECT_EQ(expected.maxY, box.max.y);
    EXPECT_EQ(expected.isEmpty, box.isEmpty);
}

// Returns a box flagged empty. A default-constructed MinMax has the same infinities but leaves the
// flag false, as the first test shows.
MinMax emptyBox()
{
    MinMax box;
    box.reset();
    return box;
}

} // namespace

TEST(MinMax, NewBoxHasEmptyCoordinatesButIsNotFlaggedUntilReset)
{
    MinMax box;
    expectBox({kInf, kInf, -kInf, -kInf, false}, box);
    box.reset();
    expectBox({kInf, kInf, -kInf, -kInf, true}, box);
}

TEST(MinMax, SetKeepsValuesUnorderedAndRunsTheExtentTest)
{
    // from() stores the four values as given, even out of order, and flags the box when a max is
    // below its min. So (5,5,0,0) and (0,0,10,-1) are flagged, while the zero-size (0,0,0,0) is
    // not. A NaN min is not flagged, since every comparison with NaN is false.
    const struct
    {
        Box in;
        bool isEmpty;
    } cases[] = {
        {{0, 0, 10, 10, false}, false}, {{5, 5, 0, 0, false}, true},      {{0, 0, 0, 0, false}, false},
        {{0, 0, 10, -1, false}, true},  {{NAN, 0, 10, 10, false}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in.minX << "," << c.in.minY << " - " << c.in.maxX << "," << c.in.maxY);
        const MinMax box = MinMax::from(c.in.minX, c.in.minY, c.in.maxX, c.in.maxY);
        // NaN never equals itself, so a NaN input is not compared with the stored value.
        if (!std::isnan(c.in.minX))
        {
            EXPECT_EQ(c.in.minX, box.min.x);
        }
        EXPECT_EQ(c.in.maxY, box.max.y);
        EXPECT_EQ(c.isEmpty, box.isEmpty);
    }
}

TEST(MinMax, Merge)
{
    // Merging in a default-constructed box changes nothing even though it lacks the flag, because
    // its +inf min and -inf max lose every comparison.
    const struct
    {
        const char* name;
        MinMax a;
        MinMax b;
        Box expected;
    } cases[] = {
        {"overlapping", MinMax::from(0, 0, 10, 10), MinMax::from(5, -5, 20, 5), {0, -5, 20, 10, false}},
        {"empty other changes nothing", MinMax::from(0, 0, 10, 10), emptyBox(), {0, 0, 10, 10, false}},
        {"new box into a box changes nothing", MinMax::from(1, 2, 3, 4), MinMax(), {1, 2, 3, 4, false}},
        {"into an empty box", emptyBox(), MinMax::from(1, 2, 3, 4), {1, 2, 3, 4, false}},
        {"two empties stay empty", emptyBox(), emptyBox(), {kInf, kInf, -kInf, -kInf, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MinMax box = c.a;
        box.merge(c.b);
        expectBox(c.expected, box);
    }
}

TEST(MinMax, Intersection)
{
    // Touching edges leave a zero-width box that is still not flagged. A miss in either axis, or
    // an empty operand, resets the box to the full empty one.
    const struct
    {
        const char* name;
        MinMax a;
        MinMax b;
        Box expected;
    } cases[] = {
        {"touching gives zero width, flag kept",
         MinMax::from(0, 0, 10, 10),
         MinMax::from(10, 5, 20, 20),
         {10, 5, 10, 10, false}},
        {"disjoint gives the empty box",
         MinMax::from(0, 0, 10, 10),
         MinMax::from(11, 0, 20, 10),
         {kInf, kInf, -kInf, -kInf, true}},
        {"inside", MinMax::from(0, 0, 100, 100), MinMax::from(10, 20, 30, 40), {10, 20, 30, 40, false}},
        {"empty other", MinMax::from(0, 0, 10, 10), emptyBox(), {kInf, kInf, -kInf, -kInf, true}},
        {"empty this", emptyBox(), MinMax::from(0, 0, 10, 10), {kInf, kInf, -kInf, -kInf, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MinMax box = c.a;
        box.intersection(c.b);
        expectBox(c.expected, box);
    }
}

TEST(MinMax, GrowingByPointsAndRectangles)
{
    MinMax box = emptyBox();
    box.mergeVec4(kha::math::FastVector4(3, 4));
    expectBox({3, 4, 3, 4, false}, box);

    box = emptyBox();
    box.mergeVec(kha::math::FastVector2(3, 4));
    expectBox({3, 4, 3, 4, false}, box);

    box = emptyBox();
    // A NaN x leaves min.x and max.x at -1.5, while a y of 100 still widens max.y.
    box.mergeValue(-1.5, 2.0);
    box.mergeValue(NAN, 100.0);
    expectBox({-1.5f, 2, -1.5f, 100, false}, box);

    box = emptyBox();
    // mergeRec reads x, y, width and height: 10+30 = 40 and 20+40 = 60.
    box.mergeRec(10, 20, 30, 40);
    expectBox({10, 20, 40, 60, false}, box);
}

TEST(MinMax, TransformsGiveTheBoundOfTheMappedCorners)
{
    // A quarter turn, then a move by (100, 50): (0, 0)-(20, 10) covers x 90..100, y 50..70.
    const kha::math::FastMatrix4 m4 = kha::math::FastMatrix4::translation(100, 50, 0) *
                                      kha::math::FastMatrix4(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    MinMax box = MinMax::from(0, 0, 20, 10);
    box.transform(m4);
    expectBox({90, 50, 100, 70, false}, box);

    // The projective divide: w = 2 everywhere halves the box.
    const kha::math::FastMatrix3 m3(1, 0, 0, 0, 1, 0, 0, 0, 2);
    box = MinMax::from(0, 0, 20, 10);
    box.transform3(m3);
    expectBox({0, 0, 10, 5, false}, box);

    // A flagged box is left alone, whatever its coordinates.
    box = MinMax::from(5, 5, 0, 0);
    box.transform(m4);
    box.transform3(m3);
    expectBox({5, 5, 0, 0, true}, box);
}

TEST(MinMax, ScaleAndBordersLeaveTheFlag)
{
    MinMax box = MinMax::from(1, 2, 3, 4);
    // Scaling multiplies min and max in place without reordering or reflagging. x becomes 1*-2 =
    // -2 and 3*-2 = -6, so min.x ends above max.x.
    box.scale(-2, 0.5f);
    expectBox({-2, 1, -6, 2, false}, box);
    // Borders move each min down and each max up by the amount: x becomes -2-1 = -3 and -6+1 = -5.
    box.addBorderWidth(1);
    box.addBorderHeight(2);
    expectBox({-3, -1, -5, 4, false}, box);
    // width is max minus min and can go negative: -5 - (-3) = -2, and height is 4 - (-1) = 5.
    EXPECT_EQ(-2.0f, box.width());
    EXPECT_EQ(5.0f, box.height());
}
