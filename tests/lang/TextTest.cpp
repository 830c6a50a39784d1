/*
 * Checks the text lang::str gives for nulls, booleans, integers and floating values, and how
 * lang::cat joins mixed values.
 */
#include "lang/Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Pairs the wanted text with lang::str's result, so one loop checks every case.
struct TextCase
{
    std::string expected;
    std::string actual;
};

TEST(Text, ValuesTakeTheRuntimeForms)
{
    const char* nothing = nullptr;
    // Whole doubles print with no fraction (3.0 gives 3), and NaN and infinity take the names NaN
    // and Infinity.
    const TextCase cases[] = {
        {"null", lang::str(nothing)},
        {"null", lang::str(std::shared_ptr<std::string>())},
        {"true", lang::str(true)},
        {"false", lang::str(false)},
        {"42", lang::str(42)},
        {"-7", lang::str(int64_t{-7})},
        {"3", lang::str(3.0)},
        {"0.1", lang::str(0.1)},
        {"-2.5", lang::str(-2.5)},
        {"0.5", lang::str(0.5f)},
        {"NaN", lang::str(std::numeric_limits<double>::quiet_NaN())},
        {"Infinity", lang::str(std::numeric_limits<double>::infinity())},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, c.actual);
    }
}

TEST(Text, CatJoinsMixedValues)
{
    EXPECT_EQ("render target 3 not found", lang::cat("render target ", 3, " not found"));
    EXPECT_EQ("resize 1280 , 720", lang::cat("resize ", 1280, " , ", 720));
}

} // namespace
