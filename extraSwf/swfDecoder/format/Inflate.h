#pragma once

#include "extraSwf/swfDecoder/ImportAllocator.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace extraSwf::swfDecoder::format
{

class Inflate
{
public:
    // Inflates a zlib stream into an output sized by expectedLength (within what the import in progress may
    // allocate); the result must be exactly expectedLength bytes long (more is refused as soon as it appears),
    // else a lang::Error.
    static ImportVector<uint8_t> inflateExactly(std::span<const uint8_t> compressed, std::size_t expectedLength);
};

} // namespace extraSwf::swfDecoder::format
