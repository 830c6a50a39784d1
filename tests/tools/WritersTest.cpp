// Byte-level checks of the writers against hand-computed SWF, .k and WAV bytes.
#include "authoring/BitWriter.h"
#include "authoring/ImageFiles.h"
#include "authoring/Movie.h"
#include "authoring/WavFile.h"

#include "lang/Error.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <zlib.h>

#include <functional>

namespace
{

using authoring::BitWriter;
using Bytes = std::vector<uint8_t>;

// Runs the callback on a fresh writer and returns take(), which pads an unfinished bit field with
// zero bits; that padding is why a 3-bit field comes back as a whole byte.
Bytes written(const std::function<void(BitWriter&)>& write)
{
    BitWriter out;
    write(out);
    return out.take();
}

// Reads a little-endian 32-bit value at byte offset 'at'. The top byte is widened to uint32_t
// before the 24-bit shift so that a byte of 0x80 or more does not overflow int.
uint32_t le32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Worked bits: ub(5, 3) is 101 plus five pad zeros, giving 0xA0. sb(-2, 3) is 110, giving 0xC0.
// Nine one bits fill 0xFF and leave 1 plus seven pad bits, giving 0x80. fb(-0.5, 18) is -32768 as
// an 18-bit field, 11 1000 0000 0000 0000, which pads to E0 00 00. The frame rect starts with the
// five bits 10000, a field width of 16, which is enough for 25600 plus its sign bit.
TEST(BitWriter, PacksFieldsMostSignificantBitFirst)
{
    struct Case
    {
        const char* what;
        std::function<void(BitWriter&)> write;
        Bytes expected;
    };
    const Case cases[] = {
        {"ub then pad", [](BitWriter& w) { w.ub(5, 3); }, {0xA0}},
        {"sb negative", [](BitWriter& w) { w.sb(-2, 3); }, {0xC0}},
        {"across bytes", [](BitWriter& w) { w.ub(0x1FF, 9); }, {0xFF, 0x80}},
        {"little-endian u16/u32",
         [](BitWriter& w)
         {
             w.u16(0x1E00);
             w.u32(0x01020304);
         },
         {0x00, 0x1E, 0x04, 0x03, 0x02, 0x01}},
        {"fixed 16.16", [](BitWriter& w) { w.fb(-0.5, 18); }, {0xE0, 0x00, 0x00}},
        {"string", [](BitWriter& w) { w.string("jetL"); }, {'j', 'e', 't', 'L', 0}},
        {"frame rect 1280x720",
         [](BitWriter& w) {
             authoring::Rect{0, 25600, 0, 14400}.write(w);
         },
         {0x80, 0x00, 0x03, 0x20, 0x00, 0x00, 0x01, 0xC2, 0x00}},
        {"translate-only matrix",
         [](BitWriter& w) { authoring::Matrix::translate(10, -2).write(w); },
         {0x12, 0xC8, 0xEC, 0x00}},
        {"alpha colour transform",
         [](BitWriter& w) { authoring::ColorTransform::alpha(0.5).write(w); },
         {0x69, 0x00, 0x40, 0x10, 0x02, 0x00}},
    };
    for (const Case& c : cases)
    {
        // Labels each failure with the case name, because all cases share one EXPECT line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written(c.write), c.expected);
    }
}

TEST(BitWriter, MinimalWidths)
{
    // sbits counts a sign bit: -1 has no magnitude bits and needs 1 bit. 1 needs 2 bits. Both -256
    // (through ~(-256) = 255) and 255 need 8 magnitude bits, plus the sign, for 9.
    EXPECT_EQ(BitWriter::sbits(0), 0);
    EXPECT_EQ(BitWriter::sbits(-1), 1);
    EXPECT_EQ(BitWriter::sbits(1), 2);
    EXPECT_EQ(BitWriter::sbits(-256), 9);
    EXPECT_EQ(BitWriter::sbits(255), 9);
    EXPECT_EQ(BitWriter::ubits(0), 0);
    EXPECT_EQ(BitWriter::ubits(8), 4);
}

TEST(BitWriter, RefusesValuesThatDoNotFit)
{
    BitWriter w;
    // 8 >> 3 is 1, so 3 bits are too few. sbits(4) and sbits(-5) are both 4, which exceeds 3.
    // 1.0e6 * 65536 lies outside int32, so fixed() throws before sb is reached.
    EXPECT_THROW(w.ub(8, 3), lang::Error);
    EXPECT_THROW(w.sb(4, 3), lang::Error);
    EXPECT_THROW(w.sb(-5, 3), lang::Error);
    EXPECT_THROW(w.u8(256), lang::Error);
    EXPECT_THROW(w.s16(40000), lang::Error);
    EXPECT_THROW(w.string(std::string("a\0b", 3)), lang::Error);
    EXPECT_THROW(w.fb(1.0e6, 32), lang::Error);
    // One pending bit leaves the writer mid-field, so the next whole-byte write must refuse.
    w.ub(1, 1);
    EXPECT_THROW(w.u8(1), lang::Error); // byte write inside an unfinished bit field
}

TEST(Shape, SquareRecordsAndBounds)
{
    authoring::Shape s;
    s.fill(authoring::Path::rect(0, 0, 10, 10), {255, 0, 0, 255});
    const Bytes expected = {0x07, 0x00,                               // id
                            0x48, 0x01, 0x90, 0x00, 0x64, 0x00,       // bounds 0..200 twips
                            0x01, 0x00, 0xFF, 0x00, 0x00, 0xFF,       // one solid RGBA fill
                            0x00,                                     // no line styles
                            0x10,                                     // 1 fill bit, 0 line bits
                            0x1C, 0x25, 0xB8, 0xC8, 0xDD, 0x64, 0x6E, // move, fill0 = 1, four edges, end
                            0x4E, 0x37, 0x67, 0x00, 0x00};
    // The bounds bytes are 0..200 twips: 10 pixels times 20. tagBody starts with the id it is
    // given, 7, written little-endian.
    EXPECT_EQ(s.tagBody(7), expected);
    EXPECT_EQ(s.tagCode(), 32);
}

TEST(Shape, ClosesEveryContourExactlyAndRejectsBadStyles)
{
    authoring::Shape s(1);
    EXPECT_THROW(s.addSolid({1, 2, 3, 128}), lang::Error); // DefineShape colours are RGB
    authoring::Shape t;
    EXPECT_THROW(t.draw(authoring::Path::rect(0, 0, 1, 1), 1), lang::Error);
    EXPECT_THROW(t.addLinear({}, {0, 0}, {}, {1, 0}), lang::Error); // a degenerate gradient
    EXPECT_THROW(authoring::Shape(5), lang::Error);
    // Points that round to other twips still close back exactly: the bounds are those of the rounded points.
    t.fill(authoring::Path::polygon({{0.01, 0.02}, {3.333, 0}, {1.111, 2.777}}), {});
    // Each point is rounded to twips: 3.333 * 20 = 66.66 becomes 67, and 2.777 * 20 = 55.54
    // becomes 56. 0.01 and 0.02 round to 0, which gives the expected rect.
    EXPECT_EQ(t.bounds(), (authoring::Rect{0, 67, 0, 56}));
}

TEST(Movie, HeaderTagsAndPlacements)
{
    authoring::Movie m;
    authoring::Shape s;
    s.fill(authoring::Path::rect(0, 0, 1, 1), {});
    m.defineShape(1, s);
    m.main().place(1, 1, authoring::Matrix::translate(0, 0), "a").showFrame();
    const Bytes b = m.bytes();
    ASSERT_GE(b.size(), 21u);
    // A 'F' signature means an uncompressed body, version 10. Bytes 4..7 hold the length of the
    // whole file, header included.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{'F', 'W', 'S', 10}));
    EXPECT_EQ(le32(b, 4), b.size());
    // After the 9-byte frame rect: 30 fps as 8.8 (bytes 00 1E), then the frame count.
    EXPECT_EQ(b[17], 0x00);
    EXPECT_EQ(b[18], 0x1E);
    EXPECT_EQ(b[19] | (b[20] << 8), 1);
    // The last tags: PlaceObject2 (flags name | matrix | character), ShowFrame, End.
    const Bytes tail = {0x88, 0x06, 0x26, 0x01, 0x00, 0x01, 0x00, 0x00, 'a', 0x00, 0x40, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(b.end() - static_cast<std::ptrdiff_t>(tail.size()), b.end()), tail);
    // Redefining an existing id throws, even with an identical shape.
    EXPECT_THROW(m.defineShape(1, s), lang::Error);
}

TEST(Movie, LongTagHeaderModifyAndBlendRecords)
{
    BitWriter w;
    authoring::writeTag(w, 39, Bytes(63, 0));
    const Bytes head = w.take();
    // Code 39 with 63 body bytes cannot use the short form, where length 0x3F marks a long header.
    // So the u16 is 39 << 6 | 0x3F = 0x09FF, followed by the length 63 as a u32.
    EXPECT_EQ(Bytes(head.begin(), head.begin() + 6), (Bytes{0xFF, 0x09, 63, 0, 0, 0}));

    authoring::Timeline t;
    t.modify(3, std::nullopt, authoring::ColorTransform::alpha(0.5));
    t.place(2, 9, authoring::Matrix::translate(0, 0), {}, std::nullopt, authoring::BlendMode::Add);
    BitWriter out;
    t.write(out);
    // 0x0689 is code 26 with length 9: flags 0x09 (move and colour transform), depth 3, then the
    // six colour-transform bytes. 0x1188 is code 70 with length 8. Its second flag byte 0x02
    // announces the blend byte 0x08 at the end. Timeline::write closes with an End tag even though
    // no frame was shown.
    const Bytes expected = {0x89, 0x06, 0x09, 0x03, 0x00, 0x69, 0x00, 0x40, 0x10, 0x02, 0x00, // move + cxform
                            0x88, 0x11, 0x06, 0x02, 0x02, 0x00, 0x09, 0x00, 0x00, 0x08,       // PlaceObject3 Add
                            0x00, 0x00};
    EXPECT_EQ(out.take(), expected);
}

TEST(Movie, CompressedBodyInflatesToTheSameBytes)
{
    authoring::Movie m;
    m.main().place(1, 1, authoring::Matrix::translate(3, 4)).showFrame().showFrame();
    const Bytes plain = m.bytes();
    m.setCompressed(true);
    const Bytes packed = m.bytes();
    // The signature changes to 'C', but the length field still gives the uncompressed file size.
    // Only the bytes after the 8-byte header are compressed.
    EXPECT_EQ(packed[0], 'C');
    EXPECT_EQ(le32(packed, 4), plain.size());
    Bytes inflated(plain.size() - 8);
    uLongf size = static_cast<uLongf>(inflated.size());
    // uncompress writes into a buffer sized exactly for the plain body and reports the actual
    // size. A larger or smaller stream fails the checks that follow.
    ASSERT_EQ(uncompress(inflated.data(), &size, packed.data() + 8, static_cast<uLong>(packed.size() - 8)), Z_OK);
    EXPECT_EQ(size, inflated.size());
    EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), plain.begin() + 8));
}

TEST(Movie, ButtonRecordsEndWithAZeroFlagByte)
{
    authoring::Movie m;
    authoring::ButtonRecord up;
    up.up = true;
    up.hit = true;
    up.id = 1;
    m.defineButton(5, {up});
    const Bytes b = m.bytes();
    // Tag 34 (DefineButton2): id 5, flags 0, action offset 0, record flags 0x09, char 1, depth 1, identity
    // matrix, empty colour transform, end flag 0.
    const Bytes body = {0x8D, 0x08, 5, 0, 0, 0, 0, 0x09, 1, 0, 1, 0, 0x00, 0x04, 0x00};
    auto at = std::search(b.begin(), b.end(), body.begin(), body.end());
    EXPECT_NE(at, b.end());
    // A default record has no state flags. define() accepts it, and the error only appears when
    // bytes() builds the button body.
    EXPECT_THROW(m.defineButton(6, {authoring::ButtonRecord{}}); m.bytes(), lang::Error);
}

TEST(KFile, HeaderBlockAndPremultiplication)
{
    authoring::Canvas c(2, 1);
    c.set(0, 0, {255, 0, 0, 255});
    c.set(1, 0, {0, 0, 255, 128});
    const Bytes k = authoring::encodeK(c);
    // Width 2 and height 1 are little-endian u32 values, followed by the 4-byte "LZ4 " tag and the
    // compressed block.
    EXPECT_EQ(Bytes(k.begin(), k.begin() + 12), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 'L', 'Z', '4', ' '}));
    Bytes pixels(8);
    int n = LZ4_decompress_safe(reinterpret_cast<const char*>(k.data() + 12), reinterpret_cast<char*>(pixels.data()),
                                static_cast<int>(k.size() - 12), 8);
    EXPECT_EQ(n, 8);
    // Premultiplication of the blue pixel: (255 * 128 + 127) / 255 = 128, so half-alpha blue
    // becomes 0, 0, 128, 128. The opaque red pixel is unchanged.
    EXPECT_EQ(pixels, (Bytes{255, 0, 0, 255, 0, 0, 128, 128}));

    const Bytes big = authoring::encodeK(1280, 720, Bytes(1280 * 720 * 4, 7));
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 12),
              (Bytes{0x00, 0x05, 0x00, 0x00, 0xD0, 0x02, 0x00, 0x00, 0x4C, 0x5A, 0x34, 0x20}));
    // A 2x2 picture needs 16 bytes, so 15 bytes are rejected.
    EXPECT_THROW(authoring::encodeK(2, 2, Bytes(15)), lang::Error);
}

TEST(WavFile, PcmStereoHeaderAndClampedSamples)
{
    authoring::StereoSound s(44100, 2);
    s.add({2.0f, -0.5f}, 1.0, 0.0);
    const Bytes w = authoring::encodeWav(s);
    // A 44-byte RIFF/WAVE header, then 8 data bytes: two frames of two 16-bit channels.
    ASSERT_EQ(w.size(), 44u + 8u);
    EXPECT_EQ(Bytes(w.begin(), w.begin() + 4), (Bytes{'R', 'I', 'F', 'F'}));
    EXPECT_EQ(le32(w, 4), 36u + 8u);
    EXPECT_EQ(le32(w, 16), 16u);
    EXPECT_EQ(w[20] | (w[21] << 8), 1); // PCM
    EXPECT_EQ(w[22] | (w[23] << 8), 2); // stereo
    EXPECT_EQ(le32(w, 24), 44100u);
    // Byte rate is the rate times 4 bytes per stereo frame.
    EXPECT_EQ(le32(w, 28), 44100u * 4);
    EXPECT_EQ(w[34] | (w[35] << 8), 16); // bits
    EXPECT_EQ(le32(w, 40), 8u);
    const Bytes samples(w.begin() + 44, w.end());
    // 2.0 is clamped to 0x7FFF, and -0.5 becomes 0xC000, which is -16384.
    EXPECT_EQ(samples, (Bytes{0xFF, 0x7F, 0, 0, 0x00, 0xC0, 0, 0})); // 32767, 0, -16384, 0
}

} // namespace
