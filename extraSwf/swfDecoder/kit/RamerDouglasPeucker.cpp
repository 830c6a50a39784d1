#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"

#include "extraSwf/swfDecoder/kit/PolyTools.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace extraSwf::swfDecoder::kit
{

namespace
{

// Distances measured before splits move towards the middle: passes per point and level of a balanced split,
// more than the outlines of real shapes need.
constexpr int64_t passesPerLevel = 2;

} // namespace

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
    // Splitting at the farthest point can peel one point a pass (a row of equal arcs keeps the first of its
    // equal maxima), which costs the square of the length. Past a budget that input of real shapes does not
    // reach, a split within the outer quarters of its range moves to the middle: every range then shrinks by
    // a quarter a level. The result stays a simplification within epsilon, with some more points kept.
    const auto n = static_cast<int64_t>(points.size());
    int64_t budget = passesPerLevel * n * std::bit_width(static_cast<uint64_t>(n));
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
        budget -= static_cast<int64_t>(last - first);
        if (index != first && farthest > limit)
        {
            const std::size_t quarter = (last - first) / 4;
            if (budget < 0 && (index - first < quarter || last - index < quarter))
            {
                index = first + (last - first) / 2;
            }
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
