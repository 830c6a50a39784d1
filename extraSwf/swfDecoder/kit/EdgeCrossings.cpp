#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace extraSwf::swfDecoder::kit
{

namespace
{

struct Edge
{
    double x0, y0, x1, y1;
    double minX() const { return std::min(x0, x1); }
    double maxX() const { return std::max(x0, x1); }
};

// The sign of the turn from a-b to a-c.
int turn(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

// Each edge's ends lie strictly on both sides of the other: a crossing inside both, never at a shared end.
bool cross(const Edge& a, const Edge& b)
{
    return turn(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0) * turn(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1) < 0 &&
           turn(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0) * turn(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1) < 0;
}

std::vector<Edge> edgesOf(const std::vector<std::vector<double>>& contours)
{
    std::vector<Edge> edges;
    for (const auto& contour : contours)
    {
        const std::size_t points = contour.size() / 2;
        for (std::size_t i = 0; i < points && points > 1; ++i)
        {
            const std::size_t j = (i + 1) % points;
            const Edge edge{contour[2 * i], contour[2 * i + 1], contour[2 * j], contour[2 * j + 1]};
            if (std::isfinite(edge.x0) && std::isfinite(edge.y0) && std::isfinite(edge.x1) && std::isfinite(edge.y1))
            {
                edges.push_back(edge);
            }
        }
    }
    return edges;
}

} // namespace

EdgeCrossings::Count EdgeCrossings::count(const std::vector<std::vector<double>>& contours, int64_t maxCrossings,
                                          int64_t maxTests)
{
    std::vector<Edge> edges = edgesOf(contours);
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.minX() < b.minX(); });
    Count count;
    std::vector<const Edge*> active;
    for (const Edge& edge : edges)
    {
        const double from = edge.minX();
        std::erase_if(active, [from](const Edge* other) { return other->maxX() < from; });
        for (const Edge* other : active)
        {
            ++count.tests;
            count.crossings += cross(edge, *other) ? 1 : 0;
        }
        if (count.crossings > maxCrossings || count.tests > maxTests)
        {
            return count;
        }
        active.push_back(&edge);
    }
    return count;
}

} // namespace extraSwf::swfDecoder::kit
