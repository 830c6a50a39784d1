#pragma once

#include <lz4.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit
{

// The 12-byte header of a `.k` file: width, height (little-endian) and the four-character code.
inline std::vector<uint8_t> kHeader(int32_t width, int32_t height, const std::string& code)
{
    std::vector<uint8_t> out;
    for (int32_t value : {width, height})
    {
        auto bits = static_cast<uint32_t>(value);
        for (int32_t shift = 0; shift < 32; shift += 8)
        {
            out.push_back(static_cast<uint8_t>(bits >> shift));
        }
    }
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

// A whole `.k` file: the header and the pixels as one LZ4 block (test sizes only: the payload is not
// meant to be large).
inline std::vector<uint8_t> kFile(int32_t width, int32_t height, const std::string& code,
                                  const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out = kHeader(width, height, code);
    int bound = LZ4_compressBound(static_cast<int>(pixels.size()));
    std::vector<char> block(static_cast<size_t>(bound));
    int size = LZ4_compress_default(reinterpret_cast<const char*>(pixels.data()), block.data(),
                                    static_cast<int>(pixels.size()), bound);
    if (size <= 0)
    {
        throw std::runtime_error("LZ4 compression failed");
    }
    out.insert(out.end(), block.begin(), block.begin() + size);
    return out;
}

} // namespace kit
