#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kha
{

// The `.k` image container: width and height (32-bit signed, little-endian), a four-character code and one
// LZ4 block (the block format, no frame) running to the end of the file.
//
// Codes: "LZ4 " 8-bit RGBA (4 bytes a pixel), "LZ4F" float RGBA (16 bytes a pixel), "ASTC" and "DXT5"
// compressed blocks. Pixel data is taken as stored: no premultiplication, no channel reordering.
class KFile
{
public:
    enum class Format
    {
        // An unknown code: no pixel data.
        None,
        RGBA32,
        RGBA128,
        ASTC,
        DXT5,
    };

    // Pictures above this many pixels a side, or whose pixel data would exceed maxBytes, are refused.
    static constexpr int32_t maxSide = 16384;
    static constexpr int64_t maxBytes = int64_t{16384} * 16384 * 4;
    // An LZ4 block yields less than this many bytes for each of its own.
    static constexpr int64_t maxExpansion = 255;

    // Reads a whole file. Raises an error naming the source when the header is truncated or the size is
    // not positive or too large (checked before anything is allocated). An unknown code logs "Unknown fourcc in .k
    // file." and gives no data. A damaged payload raises an error naming the source: for the plain formats one
    // too short to hold the picture (checked before the buffer is reserved) or that decompresses to fewer
    // bytes than the picture needs, and for every format one that is not a valid LZ4 block. The compressed
    // formats keep the length the decompression yields.
    static KFile read(const std::vector<uint8_t>& bytes, const std::string& source);

    int32_t width = 0;
    int32_t height = 0;
    Format format = Format::None;
    std::vector<uint8_t> data;
};

} // namespace kha
