#pragma once

#include <cstdint>
#include <vector>

class GLUtesselator;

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
//
// One Tess2 keeps its GLU tessellator and its buffers from one tessellation to the next; the result of each is
// the same as that of a fresh one.
class Tess2
{
public:
    Tess2();
    ~Tess2();
    Tess2(const Tess2&) = delete;
    Tess2& operator=(const Tess2&) = delete;

    // contours: one flat x0, y0, x1, y1, ... array per contour. The result lives until the next call; its vectors are
    // the caller's to take.
    TessResult& run(const std::vector<std::vector<double>>& contours);

    static TessResult tesselate(const std::vector<std::vector<double>>& contours);

private:
    friend struct TessCallbacks;

    // The input vertices and those the tessellator makes where edges cross, each with its index in the result
    // once a triangle uses it.
    struct Vertex
    {
        double x;
        double y;
        int32_t index;
    };

    GLUtesselator* mTess;
    std::vector<Vertex> mVertices;
    TessResult mResult;
    unsigned int mError = 0;
};

} // namespace extraSwf::swfDecoder::kit
