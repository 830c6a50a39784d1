#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"

#include "extraSwf/swfDecoder/kit/SegmentDistance.h"

#include <algorithm>
#include <bit>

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
    Scratch scratch;
    std::vector<Point> kept = points;
    kept.resize(simplifyInPlace(kept, epsilon, scratch));
    return kept;
}

std::size_t RamerDouglasPeucker::simplifyInPlace(std::span<Point> points, double epsilon, Scratch& scratch)
{
    if (points.size() < 3)
    {
        return points.size();
    }
    // Distances are compared squared; a tolerance of 0 or less keeps every point off the line.
    const double limit = epsilon > 0.0 ? epsilon * epsilon : epsilon;
    // One bit a point, 64 to a word, so that gathering the kept points skips whole words of dropped ones.
    std::vector<uint64_t>& keep = scratch.keep;
    keep.assign((points.size() + 63) / 64, 0);
    const auto mark = [&keep](std::size_t i) { keep[i / 64] |= uint64_t{1} << (i % 64); };
    mark(0);
    mark(points.size() - 1);
    // Splitting at the farthest point can peel one point a pass (a row of equal arcs keeps the first of its
    // equal maxima), which costs the square of the length. Past a budget that input of real shapes does not
    // reach, a split within the outer quarters of its range moves to the middle: every range then shrinks by
    // a quarter a level. The result stays a simplification within epsilon, with some more points kept.
    const auto n = static_cast<int64_t>(points.size());
    int64_t budget = passesPerLevel * n * std::bit_width(static_cast<uint64_t>(n));
    auto& ranges = scratch.ranges;
    ranges.assign(1, {0, points.size() - 1});
    while (!ranges.empty())
    {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        const SegmentDistance chord(points[first], points[last]);
        double farthest = -1.0;
        std::size_t index = first;
        const auto farther = [&](double distance, std::size_t i)
        {
            if (distance > farthest)
            {
                farthest = distance;
                index = i;
            }
        };
        std::size_t i = first + 1;
        for (; i + 1 < last; i += 2)
        {
            const SegmentDistance::Pair distances = chord.squaredTo(points[i], points[i + 1]);
            farther(distances[0], i);
            farther(distances[1], i + 1);
        }
        if (i < last)
        {
            farther(chord.squaredTo(points[i]), i);
        }
        budget -= static_cast<int64_t>(last - first);
        if (index != first && farthest > limit)
        {
            const std::size_t quarter = (last - first) / 4;
            if (budget < 0 && (index - first < quarter || last - index < quarter))
            {
                index = first + (last - first) / 2;
            }
            mark(index);
            ranges.emplace_back(first, index);
            ranges.emplace_back(index, last);
        }
    }
    // The k-th kept point lies at k or later, so moving them to the front in order overwrites only points
    // already moved or dropped.
    std::size_t to = 0;
    for (std::size_t word = 0; word < keep.size(); ++word)
    {
        for (uint64_t bits = keep[word]; bits != 0; bits &= bits - 1)
        {
            points[to++] = points[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        }
    }
    return to;
}

} // namespace extraSwf::swfDecoder::kit
