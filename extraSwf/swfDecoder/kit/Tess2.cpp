#include "extraSwf/swfDecoder/kit/Tess2.h"

#include "lang/Error.h"

#include <GL/glu.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace extraSwf::swfDecoder::kit
{

// GLU hands a vertex's data pointer back in its callbacks; ours is the vertex's position in the vertex store plus
// one, as GLU takes a null pointer for a combine that made nothing. Positions survive the store's growth.
struct TessCallbacks
{
    static void* dataOf(std::size_t position) { return reinterpret_cast<void*>(static_cast<uintptr_t>(position) + 1); }

    static Tess2::Vertex& vertexOf(Tess2& tess, void* data)
    {
        return tess.mVertices[static_cast<std::size_t>(reinterpret_cast<uintptr_t>(data) - 1)];
    }

    static void GLAPIENTRY onVertex(void* data, void* tessellation)
    {
        auto& tess = *static_cast<Tess2*>(tessellation);
        Tess2::Vertex& vertex = vertexOf(tess, data);
        if (vertex.index < 0)
        {
            vertex.index = static_cast<int32_t>(tess.mResult.vertices.size() / 2);
            tess.mResult.vertices.push_back(vertex.x);
            tess.mResult.vertices.push_back(vertex.y);
        }
        tess.mResult.elements.push_back(vertex.index);
    }

    // Registering an edge-flag callback makes GLU emit separate triangles only (no fans or strips).
    static void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

    static void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* tessellation)
    {
        auto& tess = *static_cast<Tess2*>(tessellation);
        tess.mVertices.push_back({coords[0], coords[1], -1});
        *out = dataOf(tess.mVertices.size() - 1);
    }

    static void GLAPIENTRY onError(GLenum error, void* tessellation)
    {
        static_cast<Tess2*>(tessellation)->mError = error;
    }
};

namespace
{

using Callback = void(GLAPIENTRY*)();

} // namespace

Tess2::Tess2() : mTess(gluNewTess())
{
    if (mTess == nullptr)
    {
        throw lang::Error("tessellation: the tessellator could not be created");
    }
    gluTessProperty(mTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(mTess, 0.0, 0.0, 1.0);
    gluTessCallback(mTess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&TessCallbacks::onVertex));
    gluTessCallback(mTess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&TessCallbacks::onEdgeFlag));
    gluTessCallback(mTess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&TessCallbacks::onCombine));
    gluTessCallback(mTess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&TessCallbacks::onError));
}

Tess2::~Tess2()
{
    gluDeleteTess(mTess);
}

TessResult& Tess2::run(const std::vector<std::vector<double>>& contours)
{
    std::size_t values = 0;
    for (const auto& contour : contours)
    {
        values += contour.size();
    }
    mVertices.clear();
    mVertices.reserve(values / 2);
    mResult.vertices.clear();
    mResult.elements.clear();
    mError = 0;
    gluTessBeginPolygon(mTess, this);
    for (const auto& contour : contours)
    {
        gluTessBeginContour(mTess);
        for (std::size_t i = 0; i + 1 < contour.size(); i += 2)
        {
            if (!std::isfinite(contour[i]) || !std::isfinite(contour[i + 1]))
            {
                continue;
            }
            mVertices.push_back({contour[i], contour[i + 1], -1});
            GLdouble coords[3] = {contour[i], contour[i + 1], 0.0};
            gluTessVertex(mTess, coords, TessCallbacks::dataOf(mVertices.size() - 1));
        }
        gluTessEndContour(mTess);
    }
    // Room for every input vertex once and three indices each, about what a triangulation takes unless crossings
    // add vertices: the result seldom grows, and a caller that takes it gets little to spare. Reserved once GLU
    // holds the contours, so that this large block does not come between the small ones GLU frees and takes again
    // (the system allocator merges them at a large request; the sanitized builds run on it).
    mResult.vertices.reserve(values);
    mResult.elements.reserve(values / 2 * 3);
    gluTessEndPolygon(mTess);

    if (mError != 0)
    {
        throw lang::Error("tessellation failed: " + std::string(reinterpret_cast<const char*>(gluErrorString(mError))));
    }
    // A failure inside GLU can leave a partial triangle; only whole triangles are kept.
    mResult.elements.resize(mResult.elements.size() / 3 * 3);
    return mResult;
}

TessResult Tess2::tesselate(const std::vector<std::vector<double>>& contours)
{
    Tess2 tess;
    tess.run(contours);
    return std::move(tess.mResult);
}

} // namespace extraSwf::swfDecoder::kit
