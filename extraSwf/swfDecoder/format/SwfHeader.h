#pragma once

#include "extraSwf/swfDecoder/format/Geometry.h"

#include <cstdint>
#include <string>

namespace extraSwf::swfDecoder::format
{

struct SwfHeader
{
    // "FWS" or "CWS".
    std::string signature;
    int32_t version = 0;
    uint32_t fileLength = 0;
    Rect frameSize;
    // 8.8 fixed point as stored: frames per second × 256.
    int32_t frameRate = 0;
    int32_t frameCount = 0;
};

} // namespace extraSwf::swfDecoder::format
