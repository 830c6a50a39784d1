#pragma once

#include "extraSwf/swfDecoder/kit/Point.h"

#include <vector>

namespace extraSwf::swfDecoder::kit
{

class PolyTools
{
public:
    // x0, y0, x1, y1, ... of the points in order.
    static std::vector<double> toFloatArray(const std::vector<Point>& points);
    // The same in flat, whose storage is reused.
    static void toFloatArray(const std::vector<Point>& points, std::vector<double>& flat);
    // Distance from p to the segment a-b, or to a when a and b coincide.
    static double distanceToSegment(const Point& p, const Point& a, const Point& b);
    static double squaredDistanceToSegment(const Point& p, const Point& a, const Point& b);
};

} // namespace extraSwf::swfDecoder::kit
