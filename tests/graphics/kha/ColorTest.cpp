/*
 * Checks kha::Color packing. Floats are scaled by 255 and truncated into one word with alpha in
 * the top byte, then red, green and blue, and bytes pack the same way.
 */
#include "kha/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using kha::Color;

TEST(Color, FromFloatsTruncatesEachChannel)
{
    struct Case
    {
        float r, g, b, a;
        uint32_t expected;
    };
    // 0.5 × 255 = 127.5 truncates to 0x7F; 0.999 gives 254.7, so 0xFE, and 0.004 gives 1.02, so
    // 0x01.
    const Case cases[] = {
        {0, 0, 0, 1, 0xFF000000u},
        {1, 1, 1, 1, 0xFFFFFFFFu},
        {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7Fu},
        {0, 0.999f, 0.004f, 0, 0x0000FE01u},
        // Out of range and NaN stay within a byte.
        {2, -1, NAN, 1, 0xFFFF0000u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Color::fromFloats(c.r, c.g, c.b, c.a).value, c.expected) << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_EQ(Color::fromFloats(1, 0, 0).value, 0xFFFF0000u) << "alpha defaults to opaque";
    const Color c = Color::fromBytes(10, 20, 30, 40);
    // Alpha 40 lands in the top byte as 0x28, then red 10 as 0x0A, green 20 as 0x14 and blue 30 as
    // 0x1E.
    EXPECT_EQ(c.value, 0x280A141Eu);
    EXPECT_EQ(c.get_Rb(), 10);
    EXPECT_EQ(c.get_Ab(), 40);
}
