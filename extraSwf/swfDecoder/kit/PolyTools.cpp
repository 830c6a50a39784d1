#include "extraSwf/swfDecoder/kit/PolyTools.h"

#include "extraSwf/swfDecoder/kit/SegmentDistance.h"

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
    return SegmentDistance(a, b).squaredTo(p);
}

} // namespace extraSwf::swfDecoder::kit
