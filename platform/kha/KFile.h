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

    // Reads a whole file. Raises an error naming the source when the header is truncated or the size is
    // not positive or too large (checked before anything is allocated). An unknown code logs "Unknown fourcc in .k
    // file." and gives no data. A payload that is not valid LZ4 or decompresses short leaves the rest of the pixels
    // zero (for the compressed formats, data holds what the decompression yielded).
    static KFile read(const std::vector<uint8_t>& bytes, const std::string& source);

    int32_t width = 0;
    int32_t height = 0;
    Format format = Format::None;
    std::vector<uint8_t> data;
};

} // namespace kha
