#pragma once

#include "extraSwf/swfDecoder/kit/Point.h"

#include <vector>

namespace extraSwf::swfDecoder::kit
{

class RamerDouglasPeucker
{
public:
    // Drops the points that lie within epsilon of the simplified line, measured to the segment between the
    // kept neighbours (to the point itself when they coincide, as for a closed loop, so a loop never
    // collapses). The first and last points are always kept. Iterative: no recursion depth to overflow, and
    // at most some times n log n distances however the points lie.
    static std::vector<Point> simplify(const std::vector<Point>& points, double epsilon);
};

} // namespace extraSwf::swfDecoder::kit
