#pragma once

#include "extraSwf/swfDecoder/kit/Point.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace extraSwf::swfDecoder::kit
{

class RamerDouglasPeucker
{
public:
    // What a simplification works in, kept from one to the next: once it has grown, simplifying in place
    // allocates nothing.
    struct Scratch
    {
        std::vector<uint64_t> keep;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
    };

    // Drops the points that lie within epsilon of the simplified line, measured to the segment between the
    // kept neighbours (to the point itself when they coincide, as for a closed loop, so a loop never
    // collapses). The first and last points are always kept. Iterative: no recursion depth to overflow, and
    // at most some times n log n distances however the points lie.
    static std::vector<Point> simplify(const std::vector<Point>& points, double epsilon);
    // The same, with the kept points moved to the front of points, in order: returns how many there are.
    static std::size_t simplifyInPlace(std::span<Point> points, double epsilon, Scratch& scratch);
};

} // namespace extraSwf::swfDecoder::kit
