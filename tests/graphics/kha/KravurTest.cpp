#include "kha/Kravur.h"

#include "kit/HeadlessGpu.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using kha::Kravur;

namespace
{

std::vector<uint8_t> dejaVuSans()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Kravur, NonFontBytesAreRefused)
{
    EXPECT_THROW(Kravur::fromBytes({}), lang::Error);
    EXPECT_THROW(Kravur::fromBytes({0, 1, 0, 0, 0, 9, 9}), lang::Error);
    auto truncated = dejaVuSans();
    ASSERT_GT(truncated.size(), 1000u);
    truncated.resize(200);
    EXPECT_THROW(Kravur::fromBytes(truncated), lang::Error);
}

TEST(Kravur, MeasuresLinesAndRefusesUnusableSizes)
{
    kit::headlessGpu();
    auto font = Kravur::fromBytes(dejaVuSans());
    const float height = font->height(16);
    EXPECT_GT(height, 16.0f);
    EXPECT_LT(height, 24.0f);
    EXPECT_GT(font->baseline(16), 10.0f);
    EXPECT_GT(font->width(16, "WW"), font->width(16, "W"));
    EXPECT_FLOAT_EQ(font->width(16, "ab\nabcd\nc"), font->width(16, "abcd"));
    EXPECT_FLOAT_EQ(font->width(16, ""), 0.0f);
    EXPECT_THROW(font->atlas(0), lang::Error);
    EXPECT_THROW(font->atlas(513), lang::Error);
    font->unload();
    EXPECT_THROW(font->atlas(20), lang::Error);
}

TEST(Kravur, DecodesUtf8AndReplacesMalformedBytes)
{
    struct Case
    {
        std::string text;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"Az\n", {'A', 'z', '\n'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                         // truncated
        {"\xE2\x82", {0xFFFD, 0xFFFD}},             // truncated, each byte replaced
        {"\xC0\x80", {0xFFFD, 0xFFFD}},             // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // surrogate
        {"\xFFx", {0xFFFD, 'x'}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Kravur::decodeUtf8(c.text), c.codes) << c.text;
    }
}
