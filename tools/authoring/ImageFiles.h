#pragma once

#include "authoring/Canvas.h"

#include <cstdint>
#include <vector>

namespace authoring
{

// The ".k" container: int32 width, int32 height, "LZ4 ", one LZ4 block of width*height*4 RGBA8 bytes,
// premultiplied where the picture is not opaque.
std::vector<uint8_t> encodeK(const Canvas& picture);
std::vector<uint8_t> encodeK(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

// An 8-bit RGBA PNG of the straight colours, for looking at pictures.
std::vector<uint8_t> encodePng(const Canvas& picture);

} // namespace authoring
