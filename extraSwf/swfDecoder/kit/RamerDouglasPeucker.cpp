#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"

#include "extraSwf/swfDecoder/kit/PolyTools.h"

#include <cstddef>
#include <utility>

namespace extraSwf::swfDecoder::kit
{

std::vector<Point> RamerDouglasPeucker::simplify(const std::vector<Point>& points, double epsilon)
{
    if (points.size() < 3)
    {
        return points;
    }
    // Distances are compared squared; a tolerance of 0 or less keeps every point off the line.
    const double limit = epsilon > 0.0 ? epsilon * epsilon : epsilon;
    std::vector<bool> keep(points.size(), false);
    keep.front() = true;
    keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, points.size() - 1}};
    while (!ranges.empty())
    {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        double farthest = -1.0;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i)
        {
            const double distance = PolyTools::squaredDistanceToSegment(points[i], points[first], points[last]);
            if (distance > farthest)
            {
                farthest = distance;
                index = i;
            }
        }
        if (index != first && farthest > limit)
        {
            keep[index] = true;
            ranges.emplace_back(first, index);
            ranges.emplace_back(index, last);
        }
    }
    std::vector<Point> result;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (keep[i])
        {
            result.push_back(points[i]);
        }
    }
    return result;
}

} // namespace extraSwf::swfDecoder::kit
