#pragma once

#include "com/helpers/Point.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kha
{
class Image;
}

namespace com::gEngine::tempStructures
{

// One cell of a tile sheet while it is placed into a texture.
class Bitmap
{
public:
    // The tile-sheet loader uses the image name followed by the frame index.
    std::string name;
    std::shared_ptr<kha::Image> image;
    // Top-left of the cell in image, pixels.
    int32_t x = 0;
    int32_t y = 0;
    // Size of the cell in pixels, margins included.
    int32_t width = 0;
    int32_t height = 0;
    // Extra pixels on each side of the frame inside the cell.
    int32_t extrude = 0;
    // Texture coordinates of the frame's corners once placed.
    helpers::Point minUV{0.0, 0.0};
    helpers::Point maxUV{1.0, 1.0};
};

} // namespace com::gEngine::tempStructures
