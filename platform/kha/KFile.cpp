/*
 * Parses a `.k` image. It reads the little-endian size and four-character code from the 12-byte
 * header, checks the size, then decompresses the LZ4 payload into a buffer sized from the format.
 * The plain formats must decompress to exactly the whole picture. The block-compressed formats
 * keep whatever length the payload yields, up to the format's size. Every size check runs before
 * the output buffer is allocated.
 */
#include "kha/KFile.h"

#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kha
{

namespace
{

constexpr size_t headerSize = 12;

// Puts four bytes together little-endian and reads them as signed, so a stored value of 2^31 or
// more comes out negative and the size check then refuses it. The caller must make sure offset + 3
// is inside the bytes.
int32_t readInt32(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                     static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

// Rounds a side up to a multiple of 4, the block edge, in 64 bits so a side near the 32-bit limit
// cannot overflow: 5 becomes 8, and 8 stays 8.
int64_t roundUpToBlock(int32_t side)
{
    return (static_cast<int64_t>(side) + 3) / 4 * 4;
}

// Output size for the code, or -1 for an unknown code. Compressed formats are sized by whole 4 by 4 blocks.
int64_t bufferSize(KFile::Format format, int32_t width, int32_t height)
{
    int64_t pixels = static_cast<int64_t>(width) * height;
    // Example: a 5 x 3 DXT5 picture rounds to 8 x 4 and is sized at 32 bytes, two whole blocks.
    int64_t blockPixels = roundUpToBlock(width) * roundUpToBlock(height);
    switch (format)
    {
    case KFile::Format::RGBA32:
        return pixels * 4;
    case KFile::Format::RGBA128:
        return pixels * 16;
    case KFile::Format::ASTC:
        return blockPixels * 4;
    case KFile::Format::DXT5:
        return blockPixels;
    case KFile::Format::None:
        break;
    }
    return -1;
}

// Compares the four bytes at code with each known code; the header check guarantees those four
// bytes exist.
KFile::Format formatOf(const uint8_t* code)
{
    struct Known
    {
        const char* code;
        KFile::Format format;
    };
    static constexpr Known known[] = {
        {"LZ4 ", KFile::Format::RGBA32},
        {"LZ4F", KFile::Format::RGBA128},
        {"ASTC", KFile::Format::ASTC},
        {"DXT5", KFile::Format::DXT5},
    };
    for (const Known& entry : known)
    {
        if (std::memcmp(code, entry.code, 4) == 0)
        {
            return entry.format;
        }
    }
    return KFile::Format::None;
}

} // namespace

KFile KFile::read(const std::vector<uint8_t>& bytes, const std::string& source)
{
    if (bytes.size() < headerSize)
    {
        throw lang::Error(lang::cat("Truncated .k file ", source, ": ", static_cast<int64_t>(bytes.size()),
                                    " bytes, the header needs 12"));
    }
    KFile file;
    file.width = readInt32(bytes, 0);
    file.height = readInt32(bytes, 4);
    if (file.width <= 0 || file.height <= 0 || file.width > maxSide || file.height > maxSide)
    {
        throw lang::Error(lang::cat("Invalid .k file ", source, ": picture size ", file.width, " x ", file.height));
    }
    file.format = formatOf(bytes.data() + 8);
    if (file.format == Format::None)
    {
        // An unknown code is not an error: width and height are kept and data stays empty.
        lang::trace("Unknown fourcc in .k file.");
        return file;
    }

    int64_t size = bufferSize(file.format, file.width, file.height);
    if (size > maxBytes)
    {
        throw lang::Error(lang::cat("Invalid .k file ", source, ": picture size ", file.width, " x ", file.height,
                                    " needs ", size, " bytes"));
    }
    // Cannot underflow, since the header check above guarantees at least 12 bytes.
    const auto payloadSize = static_cast<int64_t>(bytes.size() - headerSize);
    // Nothing is reserved for bytes the payload cannot yield: the plain formats must fill the whole picture,
    // the compressed ones are sized by what they yield.
    const int64_t yieldable = std::min(size, payloadSize * maxExpansion);
    const bool plain = file.format == Format::RGBA32 || file.format == Format::RGBA128;
    // Example: a 100-byte payload yields fewer than 25,500 bytes, so a 100 x 100 RGBA32 picture
    // needing 40,000 is refused before any buffer is reserved.
    if (plain && yieldable < size)
    {
        throw lang::Error(lang::cat("Damaged .k file ", source, ": ", payloadSize, " bytes of LZ4 cannot hold the ",
                                    size, " bytes of a ", file.width, " x ", file.height, " picture"));
    }
    file.data.resize(static_cast<size_t>(yieldable));
    int decompressed = -1;
    // LZ4 takes int sizes. When either size does not fit, decompressed stays -1 and the payload is
    // reported as not valid LZ4.
    if (payloadSize <= std::numeric_limits<int>::max() && yieldable <= std::numeric_limits<int>::max())
    {
        decompressed = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data() + headerSize),
                                           reinterpret_cast<char*>(file.data.data()), static_cast<int>(payloadSize),
                                           static_cast<int>(yieldable));
    }
    if (decompressed < 0)
    {
        throw lang::Error(lang::cat("Damaged .k file ", source, ": the payload is not a valid LZ4 block"));
    }
    if (plain && decompressed < size)
    {
        throw lang::Error(lang::cat("Damaged .k file ", source, ": the payload holds ", decompressed, " of the ", size,
                                    " bytes of a ", file.width, " x ", file.height, " picture"));
    }
    // Shrinks the buffer to the bytes actually written, which for the compressed formats can be
    // fewer than the computed size.
    file.data.resize(static_cast<size_t>(decompressed));
    return file;
}

} // namespace kha
