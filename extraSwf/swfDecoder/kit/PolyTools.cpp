/*
 * Flattens points into interleaved x, y arrays and measures distances from a point to a segment,
 * both distances coming from one SegmentDistance computation.
 */
#include "extraSwf/swfDecoder/kit/PolyTools.h"

#include "extraSwf/swfDecoder/kit/SegmentDistance.h"

#include <cmath>

namespace extraSwf::swfDecoder::kit
{

std::vector<double> PolyTools::toFloatArray(const std::vector<Point>& points)
{
    std::vector<double> flat;
    toFloatArray(points, flat);
    return flat;
}

void PolyTools::toFloatArray(const std::vector<Point>& points, std::vector<double>& flat)
{
    // Resizing keeps flat's storage when it is large enough, and leaves exactly two values per
    // point.
    flat.resize(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        flat[2 * i] = points[i].x;
        flat[2 * i + 1] = points[i].y;
    }
}

double PolyTools::distanceToSegment(const Point& p, const Point& a, const Point& b)
{
    // Root of the squared distance, so comparing either form orders points alike.
    return std::sqrt(squaredDistanceToSegment(p, a, b));
}

double PolyTools::squaredDistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    return SegmentDistance(a, b).squaredTo(p);
}

} // namespace extraSwf::swfDecoder::kit
