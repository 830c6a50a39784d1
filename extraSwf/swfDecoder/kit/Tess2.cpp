#include "extraSwf/swfDecoder/kit/Tess2.h"

#include "lang/Error.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace extraSwf::swfDecoder::kit
{

namespace
{

// One vertex handed to GLU; its address identifies it in the callbacks.
struct Vertex
{
    std::array<GLdouble, 3> coords{};
    int32_t index = -1;
};

struct Collector
{
    std::deque<Vertex> vertices;
    TessResult result;
    GLenum error = 0;

    int32_t indexOf(Vertex* vertex)
    {
        if (vertex->index < 0)
        {
            vertex->index = static_cast<int32_t>(result.vertices.size() / 2);
            result.vertices.push_back(vertex->coords[0]);
            result.vertices.push_back(vertex->coords[1]);
        }
        return vertex->index;
    }
};

void GLAPIENTRY onVertex(void* vertex, void* data)
{
    auto* collector = static_cast<Collector*>(data);
    collector->result.elements.push_back(collector->indexOf(static_cast<Vertex*>(vertex)));
}

// Registering an edge-flag callback makes GLU emit separate triangles only (no fans or strips).
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* collector = static_cast<Collector*>(data);
    Vertex& vertex = collector->vertices.emplace_back();
    vertex.coords = {coords[0], coords[1], 0.0};
    *out = &vertex;
}

void GLAPIENTRY onError(GLenum error, void* data)
{
    static_cast<Collector*>(data)->error = error;
}

class Tesselator
{
public:
    Tesselator() : mTess(gluNewTess())
    {
        if (mTess == nullptr)
        {
            throw lang::Error("tessellation: the tessellator could not be created");
        }
    }
    ~Tesselator() { gluDeleteTess(mTess); }
    Tesselator(const Tesselator&) = delete;
    Tesselator& operator=(const Tesselator&) = delete;

    GLUtesselator* get() const { return mTess; }

private:
    GLUtesselator* mTess;
};

using Callback = void(GLAPIENTRY*)();

} // namespace

TessResult Tess2::tesselate(const std::vector<std::vector<double>>& contours)
{
    Collector collector;
    Tesselator tess;
    GLUtesselator* t = tess.get();
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(t, 0.0, 0.0, 1.0);
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));

    gluTessBeginPolygon(t, &collector);
    for (const auto& contour : contours)
    {
        gluTessBeginContour(t);
        for (std::size_t i = 0; i + 1 < contour.size(); i += 2)
        {
            if (!std::isfinite(contour[i]) || !std::isfinite(contour[i + 1]))
            {
                continue;
            }
            Vertex& vertex = collector.vertices.emplace_back();
            vertex.coords = {contour[i], contour[i + 1], 0.0};
            gluTessVertex(t, vertex.coords.data(), &vertex);
        }
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);

    if (collector.error != 0)
    {
        throw lang::Error("tessellation failed: " +
                          std::string(reinterpret_cast<const char*>(gluErrorString(collector.error))));
    }
    // A failure inside GLU can leave a partial triangle; only whole triangles are kept.
    collector.result.elements.resize(collector.result.elements.size() / 3 * 3);
    return std::move(collector.result);
}

} // namespace extraSwf::swfDecoder::kit
