// A `.k` picture through the reader the asset loader uses (header, size limits, LZ4 payload).
#include "kha/KFile.h"
#include "lang/Error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const kha::KFile file = kha::KFile::read(std::vector<uint8_t>(data, data + size), "fuzz.k");
        // The pixel data of the plain formats is exactly the picture's size.
        const size_t pixelSize = file.format == kha::KFile::Format::RGBA32    ? 4
                                 : file.format == kha::KFile::Format::RGBA128 ? 16
                                                                              : 0;
        if (pixelSize != 0 &&
            file.data.size() != static_cast<size_t>(file.width) * static_cast<size_t>(file.height) * pixelSize)
        {
            __builtin_trap();
        }
    }
    catch (const lang::Error&)
    {
    }
    return 0;
}
