/*
 * Tests lang::Array on indexes outside its range, for both value and pointer element types.
 */
#include "lang/Array.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Array, ReadsOutsideYieldDefaults)
{
    lang::Array<int> numbers{1, 2};
    EXPECT_EQ(0, numbers.get(-1));
    EXPECT_EQ(0, numbers.get(2));
    EXPECT_EQ(2, numbers.get(1));

    lang::Array<std::shared_ptr<int>> pointers;
    EXPECT_EQ(nullptr, pointers.get(5));
}

TEST(Array, WritesPastTheEndExtendAndNegativeWritesDoNothing)
{
    lang::Array<bool> flags;
    flags.set(3, true);
    // Setting index 3 of an empty array gives length 4, with indexes 0 to 2 holding false.
    EXPECT_EQ(4, flags.length());
    EXPECT_FALSE(flags.get(0));
    EXPECT_TRUE(flags.get(3));

    flags.set(-1, true);
    EXPECT_EQ(4, flags.length());
}
