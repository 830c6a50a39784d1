#include "kha/KFile.h"

#include "kit/KFileBytes.h"
#include "kit/Errors.h"
#include "lang/Trace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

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
            ASSERT_EQ(picture.data[index], 0xAB) << index;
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

TEST(KFile, DamagedPayloadsRaiseErrorsNamingTheFile)
{
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // A token promising a literal run far longer than the bytes that follow.
    const std::vector<uint8_t> notLz4 = {0xF0, 0xFF, 0xFF, 0x10, 0x20};
    std::vector<uint8_t> broken = kit::kHeader(4, 4, "LZ4 ");
    broken.insert(broken.end(), notLz4.begin(), notLz4.end());
    std::vector<uint8_t> brokenBlocks = kit::kHeader(4, 4, "DXT5");
    brokenBlocks.insert(brokenBlocks.end(), notLz4.begin(), notLz4.end());
    const Case cases[] = {
        {"no payload", kit::kHeader(1, 1, "LZ4 ")},
        {"decompresses to fewer bytes than the picture", kit::kFile(4, 4, "LZ4 ", std::vector<uint8_t>(63, 1))},
        {"float pixels short by one byte", kit::kFile(1, 2, "LZ4F", std::vector<uint8_t>(31, 1))},
        {"not an LZ4 block", broken},
        {"compressed blocks that are not LZ4", brokenBlocks},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string message = kit::errorOf([&] { KFile::read(c.bytes, "damaged.k"); });
        EXPECT_NE(message.find("damaged.k"), std::string::npos) << message;
    }
    // A payload of exactly the picture it states still loads, the compressed formats from what they yield.
    EXPECT_EQ(KFile::read(kit::kFile(4, 4, "LZ4 ", std::vector<uint8_t>(64, 1)), "full.k").data.size(), 64u);
    EXPECT_EQ(KFile::read(kit::kFile(64, 64, "DXT5", std::vector<uint8_t>(10, 1)), "small.k").data.size(), 10u);
}

// The most memory the process has held at once so far, in KiB: the kernel's high-water mark of its resident
// pages, which a buffer reserved and zero-filled raises by its size.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Headers asking for 16384 x 16384 pictures (256 MiB to 1 GiB) over payloads that cannot yield them: none or
// 64 bytes of 0xFF (a literal run whose length never ends). The plain format is refused before its buffer is
// reserved; the compressed ones reserve no more than their payload can yield (some 16 KB from 64 bytes), so
// their broken LZ4 is found at that cost. A buffer of the stated size reserved first would be zero-filled and
// show in the peak.
TEST(KFile, HeadersAskingMoreThanThePayloadCanHoldReserveNothingForIt)
{
    struct Case
    {
        std::string code;
        size_t payload;
    };
    const Case cases[] = {{"LZ4 ", 0}, {"LZ4 ", 64}, {"ASTC", 0}, {"ASTC", 64}, {"DXT5", 0}, {"DXT5", 64}};
    const long before = peakResidentKiB();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code + " over " + std::to_string(c.payload) + " bytes");
        std::vector<uint8_t> bytes = kit::kHeader(KFile::maxSide, KFile::maxSide, c.code);
        bytes.resize(bytes.size() + c.payload, 0xFF);
        std::string message = kit::errorOf([&] { KFile::read(bytes, "huge.k"); });
        EXPECT_NE(message.find("huge.k"), std::string::npos) << message;
    }
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024) << "KiB more at the peak";
}

} // namespace
