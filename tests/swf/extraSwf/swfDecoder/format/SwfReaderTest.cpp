/*
 * Exercises SwfReader and RecordReader on bytes worked out by hand or built with swftest helpers.
 * It covers header fields, single records, tags outside the parsed subset, compressed bodies, tag
 * lists ending with or without an End tag, and the sprite nesting limit. Failures must come out as
 * lang::Error, and the local errorOf turns each one into its message so that a test can look for
 * the phrase naming the header field or tag at fault. The broken headers are also run through
 * SwfImporter, which must refuse them with the same message.
 */
#include "extraSwf/swfDecoder/format/SwfReader.h"

#include "extraSwf/swfDecoder/SwfImporter.h"
#include "extraSwf/swfDecoder/format/RecordReader.h"
#include "lang/Error.h"
#include "swf/SwfBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace extraSwf::swfDecoder::format
{
namespace
{

using swftest::Bytes;
using testing::HasSubstr;

// "FWS", version 10, file length 23, RECT (0, 11000, 0, 8000), the given rate bytes, one frame, End.
Bytes handHeader(uint8_t rateLow, uint8_t rateHigh)
{
    // Twenty-three bytes: signature and version, a little-endian file length of 23, the nine-byte
    // RECT, the two rate bytes, a frame count of 1 and a zero End tag header.
    return {'F',  'W',  'S',  10,   23,   0,       0,        0,    0x78, 0x00, 0x05, 0x5F,
            0x00, 0x00, 0x0F, 0xA0, 0x00, rateLow, rateHigh, 0x01, 0x00, 0x00, 0x00};
}

// Only lang::Error is caught; a run without one gives "no error", which matches none of the
// expected messages.
std::string errorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const lang::Error& error)
    {
        return error.what();
    }
    return "no error";
}

TEST(SwfReader, HeaderKeepsTheFrameRateAsStored)
{
    struct Case
    {
        uint8_t low, high;
        int32_t rate;
    };
    // The rate is 8.8 fixed point with the fraction in the low byte: high 0x18 is 24 × 256 = 6144,
    // and high 0x0C with low 0x80 is 12.5 × 256 = 3200.
    for (const Case& c : {Case{0x00, 0x18, 6144}, Case{0x80, 0x0C, 3200}})
    {
        SCOPED_TRACE(c.rate);
        const Bytes bytes = handHeader(c.low, c.high);
        SwfReader reader(bytes);
        EXPECT_EQ(reader.header().frameRate, c.rate);
        EXPECT_EQ(reader.header().signature, "FWS");
        EXPECT_EQ(reader.header().version, 10);
        EXPECT_EQ(reader.header().frameSize, (Rect{0, 11000, 0, 8000}));
        EXPECT_EQ(reader.header().frameCount, 1);
        // The End tag closes the list without appearing in it.
        EXPECT_TRUE(reader.readTags().empty());
    }
}

TEST(RecordReader, HandComputedRectMatrixAndColorTransform)
{
    // RECT: 5 bits of 15, then 0, 11000, 0, 8000 in 15 bits each.
    const Bytes rect = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};
    // 0x78 starts with 01111, 15 bits per value; 11000 and 8000 both fit in 15 signed bits.
    ByteReader rectIn(rect, "rect");
    EXPECT_EQ(RecordReader::readRect(rectIn), (Rect{0, 11000, 0, 8000}));
    EXPECT_TRUE(rectIn.atEnd());

    // MATRIX: scale (2, 0.5) in 19 bits, rotate (0.25, -0.25) in 16 bits, translate (100, -40) in 8 bits.
    const Bytes matrix = {0xCD, 0x00, 0x00, 0x08, 0x00, 0x0C, 0x10, 0x00, 0x30, 0x00, 0x10, 0xC9, 0xB0};
    ByteReader matrixIn(matrix, "matrix");
    // Scale and rotation are 16.16 values: 2.0 is 0x20000, which needs 19 signed bits, and 0.25 is
    // 0x4000.
    const MatrixRecord m = RecordReader::readMatrix(matrixIn);
    ASSERT_TRUE(m.scale && m.rotate);
    EXPECT_EQ(m.scale->x, 2.0);
    EXPECT_EQ(m.scale->y, 0.5);
    EXPECT_EQ(m.rotate->rs0, 0.25);
    EXPECT_EQ(m.rotate->rs1, -0.25);
    EXPECT_EQ(m.translate.x, 100);
    EXPECT_EQ(m.translate.y, -40);
    EXPECT_TRUE(matrixIn.atEnd());

    // CXFORMWITHALPHA: both parts in 10 bits, multipliers (256, 128, 0, 256), add terms (-20, 30, 255, 0).
    const Bytes cxform = {0xE9, 0x00, 0x20, 0x00, 0x04, 0x03, 0xEC, 0x07, 0x8F, 0xF0, 0x00};
    ByteReader cxformIn(cxform, "cxform");
    const ColorTransform c = RecordReader::readCxformWithAlpha(cxformIn);
    EXPECT_EQ(c.mult, (ColorTerms{256, 128, 0, 256}));
    EXPECT_EQ(c.add, (ColorTerms{-20, 30, 255, 0}));
    EXPECT_TRUE(cxformIn.atEnd());

    // CXFORM without alpha, the add terms (175, 65, -15) of an outside sample: alpha add stays 0.
    const Bytes noAlpha = {0xA5, 0x5E, 0x41, 0xF8, 0x80};
    ByteReader noAlphaIn(noAlpha, "cxform");
    const ColorTransform n = RecordReader::readCxform(noAlphaIn);
    EXPECT_FALSE(n.mult);
    EXPECT_EQ(n.add, (ColorTerms{175, 65, -15, 0}));
}

TEST(RecordReader, PlaceObject2WithEveryField)
{
    const Bytes body = {
        0xFF,                         // every flag
        0x05, 0x00,                   // depth 5
        0x07, 0x00,                   // character 7
        0x0E, 0x51, 0x40,             // matrix: translate (20, 40) in 7 bits
        0x95, 0x56, 0x01, 0x40,       // colour transform: add (10, -10, 0, 5) in 5 bits
        0x03, 0x00,                   // ratio 3
        'h',  'e',  'a',  'd',  0x00, // name
        0x09, 0x00,                   // clip depth 9
        0x00, 0x00,                   // clip actions: reserved
        0x01, 0x00, 0x00, 0x00,       // all event flags (load)
        0x01, 0x00, 0x00, 0x00,       // one record: load
        0x02, 0x00, 0x00, 0x00,       // of 2 bytes
        0x07, 0x00,                   // stop, end of actions
        0x00, 0x00, 0x00, 0x00,       // end of records
    };
    ByteReader in(body, "PlaceObject2");
    // The flag byte 0xFF sets every PlaceObject2 flag, move among them, so each optional part
    // follows in turn.
    const PlaceObject p = RecordReader::readPlaceObject(in, 2, 10);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(p.depth, 5);
    EXPECT_TRUE(p.move);
    EXPECT_EQ(p.characterId, 7);
    ASSERT_TRUE(p.matrix);
    EXPECT_EQ(*p.matrix, (MatrixRecord{std::nullopt, std::nullopt, {20, 40}}));
    ASSERT_TRUE(p.colorTransform);
    EXPECT_FALSE(p.colorTransform->mult);
    EXPECT_EQ(p.colorTransform->add, (ColorTerms{10, -10, 0, 5}));
    EXPECT_EQ(p.ratio, 3);
    EXPECT_EQ(p.name, "head");
    EXPECT_EQ(p.clipDepth, 9);
    EXPECT_TRUE(p.hasClipActions);
    // PlaceObject2 has no blend mode field, so none is set.
    EXPECT_FALSE(p.blendMode);

    // The same clip actions cut short end in an error, never a read past the end.
    const Bytes cut(body.begin(), body.end() - 3);
    ByteReader cutIn(cut, "PlaceObject2");
    EXPECT_THROW(RecordReader::readPlaceObject(cutIn, 2, 10), lang::Error);
}

TEST(RecordReader, PlaceObject3LaterFlagsAreReadAndOnlyTheReservedBitRefused)
{
    struct Case
    {
        const char* what;
        Bytes body;
        bool refused;
    };
    const Case cases[] = {
        // flags: character; flags3: visible + opaque background + cache + blend; depth 1, char 2,
        // blend 8 (add), cache 1, visible 0, background colour.
        {"visible and background", {0x02, 0x66, 0x01, 0x00, 0x02, 0x00, 0x08, 0x01, 0x00, 1, 2, 3, 4}, false},
        {"reserved bit", {0x02, 0x80, 0x01, 0x00, 0x02, 0x00}, true},
        {"unknown filter", {0x01, 0x01, 0x01, 0x00, 0x01, 0x09}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ByteReader in(c.body, "PlaceObject3");
        if (c.refused)
        {
            EXPECT_THROW(RecordReader::readPlaceObject(in, 3, 10), lang::Error);
            continue;
        }
        const PlaceObject p = RecordReader::readPlaceObject(in, 3, 10);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(p.characterId, 2);
        EXPECT_EQ(p.blendMode, BlendMode::BAdd);
        EXPECT_EQ(p.bitmapCache, 1);
        EXPECT_EQ(p.visible, 0);
        EXPECT_EQ(p.backgroundColor, (Rgba{1, 2, 3, 4}));
    }
}

TEST(RecordReader, StyleChangeWithNewStylesSwitchesArraysAndIndexBits)
{
    const Bytes shape = {0x01, 0x00, 0xFF, 0x00, 0x00,                         // one fill: red (RGB)
                         0x00,                                                 // no lines
                         0x10,                                                 // 1 fill bit, 0 line bits
                         0x0C, 0xA0, 0x07, 0x4A, 0x80, 0x26, 0x65, 0x14, 0x80, // move, edge, new styles
                         0x01, 0x00, 0x00, 0xFF, 0x00,                         // new fills: green
                         0x01, 0x14, 0x00, 0x00, 0x00, 0xFF,                   // new lines: 20 twips, blue
                         0x11,                                                 // 1 fill bit, 1 line bit
                         0xD2, 0x02, 0x80, 0x00};                              // edge (0, 20), end
    ByteReader in(shape, "shape");
    // After the new style arrays, the index widths switch to the 1 fill bit and 1 line bit that
    // follow them, and the last edge and the end record are read with those widths.
    const ShapeWithStyle s = RecordReader::readShapeWithStyle(in, 2);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(s.fillStyles.size(), 1u);
    EXPECT_EQ(s.fillStyles[0].color, (Rgba{255, 0, 0, 255}));
    ASSERT_EQ(s.shapeRecords.size(), 5u);
    // Record 2 is the style change that carries the move to (20, 20), fill 1 and the new arrays.
    const StyleChangeRecord& change = *std::get<StyleChange>(s.shapeRecords[2]);
    ASSERT_TRUE(change.moveTo && change.newStyles);
    EXPECT_EQ(change.moveTo->x, 20);
    EXPECT_EQ(change.moveTo->y, 20);
    EXPECT_EQ(change.fillStyle0, 1);
    ASSERT_EQ(change.newStyles->fillStyles.size(), 1u);
    EXPECT_EQ(change.newStyles->fillStyles[0].color, (Rgba{0, 255, 0, 255}));
    ASSERT_EQ(change.newStyles->lineStyles.size(), 1u);
    EXPECT_EQ(change.newStyles->lineStyles[0].width, 20);
    EXPECT_EQ(change.newStyles->lineStyles[0].color, (Rgba{0, 0, 255, 255}));
    const auto& edge = std::get<StraightEdgeRecord>(s.shapeRecords[3]);
    EXPECT_EQ(edge.deltaX, 0);
    EXPECT_EQ(edge.deltaY, 20);
    EXPECT_TRUE(std::holds_alternative<EndShapeRecord>(s.shapeRecords[4]));
}

TEST(SwfReader, TagsOutsideTheSubsetAreSkippedByTheirLength)
{
    using namespace swftest;
    // Codes 999 and 998 are unknown, the first PlaceObject version is not parsed, and code 1 is
    // ShowFrame; FrameLabel is the only body here that gets parsed.
    const Bytes bytes = movie(concat({tag(999, {1, 2, 3}), tag(998, Bytes(200, 0xAB)), tag(1, {}, true),
                                      tag(TagCode::PlaceObject, {1, 0, 1, 0, 0}), frameLabel("idle")}));
    SwfReader reader(bytes);
    const auto tags = reader.readTags();
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<SkippedTag>(tags[0].body));
    // A 200-byte body is more than the 62 bytes a short tag header can state, so its length comes
    // from the long form.
    EXPECT_EQ(tags[1].length, 200u);
    EXPECT_TRUE(std::holds_alternative<SkippedTag>(tags[1].body));
    EXPECT_TRUE(std::holds_alternative<ShowFrameTag>(tags[2].body));
    EXPECT_TRUE(std::holds_alternative<SkippedTag>(tags[3].body));
    EXPECT_EQ(std::get<FrameLabelTag>(tags[4].body).name, "idle");
}

TEST(SwfReader, CompressedMovieInflatesToTheSameTags)
{
    using namespace swftest;
    const Bytes tags = concat({defineRectShape(1, 0, 0, 100, 100), placeObject2(1, 1), showFrame()});
    const Bytes plain = movie(tags);
    // The second argument to movie compresses the body; the reader must inflate it before reading
    // the same three tags.
    const Bytes packed = movie(tags, true);
    SwfReader a(plain);
    SwfReader b(packed);
    EXPECT_EQ(b.header().signature, "CWS");
    // Compression leaves the header's frame rate of 6144 (24 frames per second) unchanged.
    EXPECT_EQ(b.header().frameRate, 6144);
    EXPECT_EQ(a.readTags().size(), 3u);
    EXPECT_EQ(b.readTags().size(), 3u);
}

TEST(SwfReader, RefusesBrokenHeadersWithAClearError)
{
    using namespace swftest;
    // The uncompressed rest of a header: a one-byte empty RECT, rate 0x1800, one frame, then End.
    const Bytes payload = BitWriter().raw({0x00, 0x00, 0x18, 0x01, 0x00}).raw(endTag()).bytes();
    auto cws = [&](uint32_t length, const Bytes& body) {
        return BitWriter().raw({'C', 'W', 'S', 10}).u32(length).raw(body).bytes();
    };
    const Bytes packed = compress(payload);
    // The header length counts the eight bytes before the body (signature, version and length)
    // plus the inflated body.
    const uint32_t right = static_cast<uint32_t>(payload.size() + 8);
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // 64 MiB is the largest length accepted before inflating: one more is refused at once, while
    // exactly 64 MiB passes that check and then fails when the body inflates short. right + 1 and
    // right - 1 test both sides of the exact length.
    const Case cases[] = {
        {"empty", {}, "unexpected end"},
        {"other signature", {'G', 'W', 'S', 10, 23, 0, 0, 0, 0, 0, 0, 0}, "signature"},
        {"length below 8", cws(7, packed), "below the 8 header bytes"},
        {"length above the limit", cws(64u * 1024u * 1024u + 1u, packed), "exceeds the limit"},
        {"inflates to less", cws(right + 1, packed), "its header states"},
        {"inflates to far less", cws(64u * 1024u * 1024u, packed), "its header states"},
        {"inflates to more", cws(right - 1, packed), "more than"},
        {"stream cut short", cws(right, Bytes(packed.begin(), packed.end() - 4)), "truncated"},
        {"stream corrupt", cws(right, Bytes(packed.size(), 0x55)), "compressed SWF body"},
        {"FWS longer than its bytes", {'F', 'W', 'S', 10, 100, 0, 0, 0, 0, 0}, "file length 100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(errorOf(
                        [&]
                        {
                            SwfReader reader(c.bytes);
                            reader.readTags();
                        }),
                    HasSubstr(c.message));
        // Within an import, where the output the header's length reserves is counted, the same refusal.
        EXPECT_THAT(errorOf([&] { SwfImporter().decode(c.bytes, 2.0, 0.1, [](SwfImporter&) {}); }),
                    HasSubstr(c.message));
    }
}

TEST(SwfReader, MalformedTagsNameTheTag)
{
    using namespace swftest;
    struct Case
    {
        const char* what;
        Bytes tags;
        const char* message;
    };
    // 0xBF 0x06 is the little-endian header 0x06BF: the code is 0x06BF >> 6 = 26 and the length
    // 0x3F selects the long form, whose four-byte length 0xFFFF runs past the data. In the sprite
    // cases the body is id 1 and frame count 1, then 0x86 alone (half a header), or 0x86 0x06,
    // which is code 26 with length 6 and only three bytes after it.
    const Case cases[] = {
        {"length past the data", Bytes{0xBF, 0x06, 0xFF, 0xFF, 0x00, 0x00}, "PlaceObject2 (26) at byte"},
        {"body too short", tag(TagCode::PlaceObject2, {0x02, 0x01}), "PlaceObject2 (26)"},
        {"fill style count past the bytes", tag(TagCode::DefineShape3, {1, 0, 0, 0x30}), "style count 48"},
        {"unknown fill style", tag(TagCode::DefineShape3, {1, 0, 0, 0x01, 0x77}), "unknown fill style type 119"},
        {"button actions outside", tag(TagCode::DefineButton2, {1, 0, 0, 0x40, 0x00, 0x00}), "button actions"},
        // Sprite 1 of one frame, its body cut inside the header, then inside the body, of a PlaceObject2.
        {"sprite cut inside a tag header", tag(TagCode::DefineSprite, {1, 0, 1, 0, 0x86}),
         "SWF DefineSprite 1: unexpected end"},
        {"sprite cut inside a tag body", tag(TagCode::DefineSprite, {1, 0, 1, 0, 0x86, 0x06, 0x02, 0x01, 0x00}),
         "PlaceObject2 (26) at byte 0 is 6 bytes long, only 3 left"},
        {"label without terminator", tag(TagCode::FrameLabel, {'a', 'b'}), "FrameLabel (43)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The tags are framed without the End tag the builder adds, so that a broken length stays broken.
        Bytes bytes = movie(c.tags);
        EXPECT_THAT(errorOf(
                        [&]
                        {
                            SwfReader reader(bytes);
                            reader.readTags();
                        }),
                    HasSubstr(c.message));
    }
}

// The codes of a tag list, a sprite's control tags in brackets after its code: "39[26 1] 1".
std::string outline(const ImportVector<Tag>& tags)
{
    std::string text;
    for (const Tag& tag : tags)
    {
        // Codes are joined by single spaces, with no space before the first.
        text += (text.empty() ? "" : " ") + std::to_string(tag.code);
        if (const auto* sprite = std::get_if<DefineSpriteTag>(&tag.body))
        {
            // The recursion follows nested sprites to whatever depth the reader returned.
            text += "[" + outline(sprite->controlTags) + "]";
        }
    }
    return text;
}

// The outline of a movie's tags, or the error that refused them.
std::string outlineOrError(const Bytes& bytes)
{
    try
    {
        SwfReader reader(bytes);
        return outline(reader.readTags());
    }
    catch (const lang::Error& error)
    {
        return error.what();
    }
}

TEST(SwfReader, ATagListThatEndsWithItsDataEndsAsAtAnEndTag)
{
    using namespace swftest;
    const Bytes doAction = tag(12, {0x07, 0x00});
    const Bytes placed = concat({placeObject2(1, 1), showFrame()});
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* tags;
    };
    // Each list once with its End tag and once without: both read the same.
    for (ListEnd end : {ListEnd::EndTag, ListEnd::DataEnd})
    {
        SCOPED_TRACE(end == ListEnd::EndTag ? "with End tags" : "ending with their data");
        // The codes are 39 DefineSprite, 26 PlaceObject2, 1 ShowFrame and 12 DoAction; End tags
        // never appear in an outline.
        const Case cases[] = {
            {"sprite ending with a ShowFrame", movie(defineSprite(2, 1, {placed}, end)), "39[26 1]"},
            {"sprite ending with a DoAction",
             movie(concat({defineSprite(2, 1, {showFrame(), doAction}, end), showFrame()})), "39[1 12] 1"},
            {"sprite of no tag", movie(concat({defineSprite(2, 0, {}, end), showFrame()})), "39[] 1"},
            {"sprite ending a sprite",
             movie(defineSprite(3, 1, {showFrame(), defineSprite(2, 1, {showFrame()}, end)}, end)), "39[1 39[1]]"},
            {"main list", movie(placed, false, 0x1800, 10, end), "26 1"},
            {"main list of a compressed movie", movie(placed, true, 0x1800, 10, end), "26 1"},
            {"main list ending with a sprite", movie(defineSprite(2, 1, {showFrame()}, end), false, 0x1800, 10, end),
             "39[1]"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // An error yields its message in place of an outline, so a refusal shows up in the
            // mismatch.
            EXPECT_EQ(outlineOrError(c.bytes), c.tags);
        }
    }
}

TEST(SwfReader, SpritesNestedTooDeeplyAreRefused)
{
    using namespace swftest;
    Bytes inner = defineSprite(1, 1, {showFrame()});
    // One innermost sprite wrapped maxSpriteNesting times gives maxSpriteNesting + 1 nested
    // levels, with ids 1 up to maxSpriteNesting + 1, and this must be refused.
    for (int32_t i = 0; i < SwfReader::maxSpriteNesting; ++i)
    {
        inner = defineSprite(i + 2, 1, {inner});
    }
    const Bytes bytes = movie(inner);
    EXPECT_THAT(errorOf(
                    [&]
                    {
                        SwfReader reader(bytes);
                        reader.readTags();
                    }),
                HasSubstr("nested deeper"));
}

} // namespace
} // namespace extraSwf::swfDecoder::format
