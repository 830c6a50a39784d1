#pragma once

#include "authoring/Path.h"
#include "authoring/SwfTypes.h"

#include <cstdint>
#include <vector>

namespace authoring
{

// An RGBA8 picture with straight (not premultiplied) colour, top row first, and an anti-aliased
// even-odd rasteriser for paths. Drawing composites "over" the existing pixels.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height, Rgba fill = {0, 0, 0, 0});

    int32_t width() const;
    int32_t height() const;
    Rgba get(int32_t x, int32_t y) const;
    void set(int32_t x, int32_t y, Rgba c);
    // Composites c over the pixel with an extra coverage factor in [0, 1].
    void blend(int32_t x, int32_t y, Rgba c, double coverage = 1.0);

    void fill(const Path& path, Rgba color, const Affine& m = {});
    // Vertical gradient from top colour at y0 to bottom colour at y1, over the whole width.
    void verticalGradient(double y0, Rgba top, double y1, Rgba bottom);

    const std::vector<uint8_t>& pixels() const;
    // Copy with colour multiplied by alpha, as the texture upload expects it.
    std::vector<uint8_t> premultiplied() const;

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint8_t> mPixels;
};

} // namespace authoring
