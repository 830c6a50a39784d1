#include "extraSwf/swfDecoder/kit/PolyTools.h"

#include <cmath>

namespace extraSwf::swfDecoder::kit
{

std::vector<double> PolyTools::toFloatArray(const std::vector<Point>& points)
{
    std::vector<double> flat;
    flat.reserve(points.size() * 2);
    for (const Point& p : points)
    {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    return flat;
}

double PolyTools::distanceToSegment(const Point& p, const Point& a, const Point& b)
{
    return std::sqrt(squaredDistanceToSegment(p, a, b));
}

double PolyTools::squaredDistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
    {
        t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    }
    const double ex = p.x - (a.x + t * dx);
    const double ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

} // namespace extraSwf::swfDecoder::kit
