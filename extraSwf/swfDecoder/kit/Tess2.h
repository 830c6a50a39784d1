#pragma once

#include <cstdint>
#include <vector>

namespace extraSwf::swfDecoder::kit
{

// The result of one tessellation: x, y pairs and three vertex indices a triangle.
struct TessResult
{
    std::vector<double> vertices;
    std::vector<int32_t> elements;
};

// Polygon tessellation on GLU's tessellator (no GL context needed), used the one way the shapes need:
// winding rule odd, polygons of 3 vertices, vertices of 2 coordinates. Every contour counts as closed;
// a point is inside when a ray from it crosses the contours an odd number of times. Points with
// non-finite coordinates are dropped before the tessellator sees them.
class Tess2
{
public:
    // contours: one flat x0, y0, x1, y1, ... array per contour.
    static TessResult tesselate(const std::vector<std::vector<double>>& contours);
};

} // namespace extraSwf::swfDecoder::kit
