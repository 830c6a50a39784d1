#pragma once

#include <cstdint>
#include <vector>

namespace extraSwf::swfDecoder::kit
{

// Counts the pairs of edges that cross inside both, among closed contours (flat x, y arrays, the last point
// joined to the first), as the tessellator would have to split them: every crossing costs it a new vertex
// and some microseconds, so a few thousand edges that all cross one another would take minutes.
class EdgeCrossings
{
public:
    struct Count
    {
        int64_t crossings = 0;
        // Pairs of edges compared: those whose x ranges overlap.
        int64_t tests = 0;
    };

    // A sweep in x; stops as soon as crossings pass maxCrossings or tests pass maxTests.
    static Count count(const std::vector<std::vector<double>>& contours, int64_t maxCrossings, int64_t maxTests);
};

} // namespace extraSwf::swfDecoder::kit
