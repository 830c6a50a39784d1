/*
 * Writes pictures as files. encodeK writes the ".k" header through BitWriter and appends one LZ4
 * block of raw pixels; its Canvas overload premultiplies first. encodePng writes the PNG
 * signature, an IHDR chunk, one IDAT chunk of zlib-compressed rows and an IEND chunk. Each chunk
 * goes through chunk(), which adds a big-endian length and a CRC.
 */
#include "authoring/ImageFiles.h"

#include "authoring/BitWriter.h"

#include "lang/Error.h"

#include <lz4.h>
#include <zlib.h>

#include <string_view>

namespace authoring
{

std::vector<uint8_t> encodeK(int32_t width, int32_t height, const std::vector<uint8_t>& rgba)
{
    // The product is computed in 64 bits so that large sizes cannot wrap. The LZ4 input limit also
    // keeps the later int conversion of the size exact.
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 != rgba.size() ||
        rgba.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
    {
        throw lang::Error(".k writer: pixel data does not match the picture size");
    }
    BitWriter out;
    out.u32(static_cast<uint32_t>(width));
    out.u32(static_cast<uint32_t>(height));
    for (char c : std::string_view("LZ4 "))
    {
        out.u8(static_cast<uint8_t>(c));
    }
    auto size = static_cast<int>(rgba.size());
    // LZ4_compressBound is the worst-case output size; the block is shrunk to the actual size
    // afterwards.
    std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(size)));
    int packed = LZ4_compress_default(reinterpret_cast<const char*>(rgba.data()), reinterpret_cast<char*>(block.data()),
                                      size, static_cast<int>(block.size()));
    if (packed <= 0)
    {
        throw lang::Error(".k writer: LZ4 compression failed");
    }
    block.resize(static_cast<size_t>(packed));
    out.bytes(block);
    return out.take();
}

std::vector<uint8_t> encodeK(const Canvas& picture)
{
    return encodeK(picture.width(), picture.height(), picture.premultiplied());
}

namespace
{

void chunk(BitWriter& out, std::string_view type, const std::vector<uint8_t>& data)
{
    // PNG numbers are big-endian, unlike BitWriter's u32, so they are written one byte at a time.
    auto be32 = [&](uint32_t v)
    {
        out.u8(v >> 24);
        out.u8((v >> 16) & 0xFF);
        out.u8((v >> 8) & 0xFF);
        out.u8(v & 0xFF);
    };
    be32(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> crcData(type.begin(), type.end());
    crcData.insert(crcData.end(), data.begin(), data.end());
    out.bytes(crcData);
    // The CRC covers the chunk type and data but not the length, which is why both are joined into
    // crcData.
    be32(static_cast<uint32_t>(crc32(0, crcData.data(), static_cast<uInt>(crcData.size()))));
}

} // namespace

std::vector<uint8_t> encodePng(const Canvas& picture)
{
    BitWriter out;
    for (uint32_t b : {0x89u, 0x50u, 0x4Eu, 0x47u, 0x0Du, 0x0Au, 0x1Au, 0x0Au})
    {
        out.u8(b);
    }
    std::vector<uint8_t> header;
    for (auto v : {static_cast<uint32_t>(picture.width()), static_cast<uint32_t>(picture.height())})
    {
        header.insert(header.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
    // Bit depth 8, colour type 6 (RGBA), compression 0, filter 0, interlace 0.
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk(out, "IHDR", header);
    const auto rowBytes = static_cast<size_t>(picture.width()) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height()));
    for (int32_t y = 0; y < picture.height(); ++y)
    {
        // Each row starts with filter type 0, so the row bytes are stored unfiltered.
        raw.push_back(0);
        auto row = picture.pixels().begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    // compress2 lowers 'size' to the compressed length, which the resize then applies.
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    {
        throw lang::Error("png writer: zlib compression failed");
    }
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out.take();
}

} // namespace authoring
