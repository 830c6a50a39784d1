/*
 * Tests the font loader: bytes that are not a usable font are refused, lines are measured, atlas
 * sizes are limited, glyphs too large for their atlas are dropped, and UTF-8 is decoded. The font
 * is the system DejaVu Sans file. One test edits that file's em size in its bytes so that its
 * glyphs become oversized. Atlases are only asked for after kit::headlessGpu() has run.
 */
#include "kha/Kravur.h"

#include "kit/HeadlessGpu.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using kha::Kravur;

namespace
{

std::vector<uint8_t> dejaVuSansBytes()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // A missing file gives an empty vector, because the stream iterator starts at its end.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The font with its em square stated as unitsPerEm font units: a smaller value scales every glyph up.
std::vector<uint8_t> withUnitsPerEm(std::vector<uint8_t> font, uint16_t unitsPerEm)
{
    // Reads a big-endian 16-bit value; at() throws std::out_of_range rather than reading past the
    // font's end.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(font.at(at) << 8 | font.at(at + 1)); };
    // TrueType table records start at byte 12 and are 16 bytes each; their count is the 16-bit
    // value at byte 4.
    for (size_t entry = 12; entry < 12 + 16 * static_cast<size_t>(u16(4)); entry += 16)
    {
        if (std::string(font.begin() + static_cast<std::ptrdiff_t>(entry),
                        font.begin() + static_cast<std::ptrdiff_t>(entry + 4)) == "head")
        {
            // Bytes 8 to 11 of a record hold the table's 32-bit file offset, joined here from two
            // 16-bit halves.
            const size_t head = u16(entry + 8) << 16 | u16(entry + 10);
            // unitsPerEm sits at byte 18 of the head table, high byte first: 128 writes 0x00, then
            // 0x80.
            font.at(head + 18) = static_cast<uint8_t>(unitsPerEm >> 8);
            font.at(head + 19) = static_cast<uint8_t>(unitsPerEm);
        }
    }
    return font;
}

} // namespace

TEST(Kravur, NonFontBytesAreRefused)
{
    EXPECT_THROW(Kravur::fromBytes({}), lang::Error);
    EXPECT_THROW(Kravur::fromBytes({0, 1, 0, 0, 0, 9, 9}), lang::Error);
    auto truncated = dejaVuSansBytes();
    // Without the font file, resize(200) would pad zeros instead of cutting a real font short.
    ASSERT_GT(truncated.size(), 1000u);
    truncated.resize(200);
    EXPECT_THROW(Kravur::fromBytes(truncated), lang::Error);
}

TEST(Kravur, MeasuresLinesAndRefusesUnusableSizes)
{
    kit::headlessGpu();
    auto font = Kravur::fromBytes(dejaVuSansBytes());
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
    // After unload, even a size that was accepted before is refused.
    EXPECT_THROW(font->atlas(20), lang::Error);
}

// Glyphs of a broken font far larger than the size asked for are left out instead of overrunning the atlas.
TEST(Kravur, OversizedGlyphsAreLeftOut)
{
    kit::headlessGpu();
    auto font = Kravur::fromBytes(withUnitsPerEm(dejaVuSansBytes(), 128));
    // With unitsPerEm 128, size 16 gives 16/128 = 0.125 pixel per font unit, so wide glyphs such
    // as 'W' no longer fit.
    const Kravur::Atlas& atlas = font->atlas(16);
    EXPECT_EQ(atlas.glyphs.count('W'), 0u);
    ASSERT_EQ(atlas.glyphs.count('.'), 1u);
    EXPECT_GT(atlas.glyphs.at('.').width, 16.0f);
    EXPECT_EQ(atlas.texture->get_width(), 256);
}

TEST(Kravur, DecodesUtf8AndReplacesMalformedBytes)
{
    struct Case
    {
        std::string text;
        std::vector<uint32_t> codes;
    };
    // A bad or cut-off sequence gives one replacement per byte, not one per sequence, and decoding
    // resumes at the next byte.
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
