#include "kha/KFile.h"

#include "kit/KFileBytes.h"
#include "kit/Errors.h"
#include "lang/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kha::KFile;

class TraceCapture
{
public:
    TraceCapture()
    {
        mPrevious = lang::setTraceSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceCapture() { lang::setTraceSink(mPrevious); }
    std::vector<std::string> lines;

private:
    lang::TraceSink mPrevious;
};

TEST(KFile, HeaderOfA1280By720PictureAndItsFullPayload)
{
    std::vector<uint8_t> file = kit::kFile(1280, 720, "LZ4 ", std::vector<uint8_t>(1280 * 720 * 4, 7));
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 12),
              (std::vector<uint8_t>{0x00, 0x05, 0x00, 0x00, 0xD0, 0x02, 0x00, 0x00, 0x4C, 0x5A, 0x34, 0x20}));
    KFile picture = KFile::read(file, "big.k");
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_EQ(picture.format, KFile::Format::RGBA32);
    ASSERT_EQ(picture.data.size(), 3686400u);
    EXPECT_EQ(picture.data.back(), 7);
}

TEST(KFile, PixelsAreTakenExactlyAsStored)
{
    const std::vector<uint8_t> pixels = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x80};
    KFile picture = KFile::read(kit::kFile(2, 1, "LZ4 ", pixels), "two.k");
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.data, pixels);
}

TEST(KFile, EachCodeSizesItsBuffer)
{
    struct Case
    {
        std::string code;
        int32_t width, height;
        size_t payload;
        KFile::Format format;
        size_t expected;
    };
    // Compressed formats are sized by whole 4 by 4 blocks: a 5 by 5 DXT5 picture holds 4 blocks of 16
    // bytes (64, where width x height would give 25), and they keep the length the payload yields.
    const Case cases[] = {
        {"LZ4F", 1, 2, 32, KFile::Format::RGBA128, 32},
        {"DXT5", 5, 5, 64, KFile::Format::DXT5, 64},
        {"DXT5", 8, 8, 16, KFile::Format::DXT5, 16},
        {"ASTC", 5, 5, 64, KFile::Format::ASTC, 64},
        // A short payload: the rest of an RGBA picture stays zero.
        {"LZ4 ", 4, 4, 10, KFile::Format::RGBA32, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        KFile picture =
            KFile::read(kit::kFile(c.width, c.height, c.code, std::vector<uint8_t>(c.payload, 0xAB)), "c.k");
        EXPECT_EQ(picture.format, c.format);
        ASSERT_EQ(picture.data.size(), c.expected);
        for (size_t index = 0; index < picture.data.size(); ++index)
        {
            ASSERT_EQ(picture.data[index], index < c.payload ? 0xAB : 0) << index;
        }
    }
}

TEST(KFile, UnknownCodeIsLoggedAndGivesNoPixels)
{
    TraceCapture trace;
    KFile picture = KFile::read(kit::kFile(2, 2, "PNG ", std::vector<uint8_t>(16, 1)), "p.k");
    EXPECT_EQ(picture.format, KFile::Format::None);
    EXPECT_TRUE(picture.data.empty());
    EXPECT_EQ(trace.lines, std::vector<std::string>{"Unknown fourcc in .k file."});
}

TEST(KFile, BrokenPayloadLeavesTransparentBlack)
{
    TraceCapture trace;
    std::vector<uint8_t> file = kit::kHeader(4, 4, "LZ4 ");
    // A token promising a literal run far longer than the bytes that follow.
    file.insert(file.end(), {0xF0, 0xFF, 0xFF, 0x10, 0x20});
    KFile picture = KFile::read(file, "broken.k");
    EXPECT_EQ(picture.data, std::vector<uint8_t>(64, 0));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("broken.k"), std::string::npos);

    KFile empty = KFile::read(kit::kHeader(1, 1, "LZ4 "), "empty.k");
    EXPECT_EQ(empty.data, std::vector<uint8_t>(4, 0));
}

TEST(KFile, BadHeadersRaiseErrorsNamingTheFile)
{
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> header = kit::kHeader(2, 1, "LZ4 ");
    const Case cases[] = {
        {"empty", {}},
        {"eleven bytes", std::vector<uint8_t>(header.begin(), header.begin() + 11)},
        {"zero width", kit::kHeader(0, 4, "LZ4 ")},
        {"negative height", kit::kHeader(4, -1, "LZ4 ")},
        {"too wide", kit::kHeader(KFile::maxSide + 1, 1, "LZ4 ")},
        {"huge both ways", kit::kHeader(0x7FFFFFFF, 0x7FFFFFFF, "LZ4F")},
        {"float pixels beyond the byte bound", kit::kHeader(KFile::maxSide, KFile::maxSide, "LZ4F")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string message = kit::errorOf([&] { KFile::read(c.bytes, "bad.k"); });
        EXPECT_NE(message.find("bad.k"), std::string::npos) << message;
    }
}

} // namespace
