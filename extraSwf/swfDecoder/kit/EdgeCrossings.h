#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace extraSwf::swfDecoder::kit
{

// What tessellating closed contours (flat x, y arrays, the last point joined to the first) will cost, found
// before the tessellator runs. The tessellator sweeps in x keeping its active edges in a list that it
// searches from one end for every point that opens a region, splits the edges at every crossing and at every
// point that lies inside an edge, and
// relabels a contour's edges whenever it cuts the contour at a turn in x: a few thousand edges that all cross
// one another, or a contour that meanders back and forth, take it minutes.
//
// One EdgeCrossings keeps its buffers from one count to the next; each count is that of a fresh one.
class EdgeCrossings
{
public:
    struct Count
    {
        // Pairs of edges that cross inside both (touching ends or overlapping runs do not), as the sweep meets
        // them: a pair counts once, when its two edges become neighbours on the sweep line. In general position
        // that is every pair. Where edges overlap, or more than two cross at one point, the sweep takes the
        // crossings there in an order of its own, and pairs that never become neighbours are not counted: a
        // doubled grid of 50 by 50 lines counts 5,050 of its 10,000 pairs. The tessellator merges what
        // coincides, and such fills take it no longer a sweep step than others do: up to some 20 ns.
        int64_t crossings = 0;
        // The edges the tessellator steps over: those active at every point that opens a region, at every
        // crossing and at every point inside another edge, the contour at each of its turns in x, and the
        // fill's points at every crossing and every point inside another edge.
        int64_t sweepSteps = 0;
    };

    EdgeCrossings();
    ~EdgeCrossings();
    EdgeCrossings(const EdgeCrossings&) = delete;
    EdgeCrossings& operator=(const EdgeCrossings&) = delete;

    // A sweep in x over the edges, ordered in y, that compares only neighbours: n log n plus the crossings,
    // and stops as soon as the crossings pass maxCrossings. A lone contour that turns only twice in x, as most
    // drawn shapes do, is counted alike by a linear walk along its two sides.
    Count count(const std::vector<std::vector<double>>& contours, int64_t maxCrossings);

private:
    struct Workspace;
    std::unique_ptr<Workspace> mWorkspace;
};

} // namespace extraSwf::swfDecoder::kit
