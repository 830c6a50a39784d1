#pragma once

#include "extraSwf/swfDecoder/GroupProxy.h"
#include "extraSwf/swfDecoder/ImportBudget.h"
#include "extraSwf/swfDecoder/ShapeInfo.h"
#include "extraSwf/swfDecoder/ShapeWorkspace.h"
#include "extraSwf/swfDecoder/format/ShapeRecords.h"
#include "extraSwf/swfDecoder/kit/Point.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace extraSwf::swfDecoder
{

// Turns one SWF shape into a coloured triangle mesh in twips, in two stages: the pen walks the shape
// records and collects, per style, runs of points (curves flattened, each run simplified by
// Ramer-Douglas-Peucker when epsilon > 0), which are then joined end to start into contours
// (`readPaths`); fill contours are tessellated with the odd rule and line contours become one mitred quad
// a segment (`buildShapeInfo`). Stateless.
class ShapeReader
{
public:
    // At most this many points are put between a curve's ends.
    static constexpr int32_t maxCurvePoints = 10000;

    // epsilon: simplification tolerance in twips (0 or less: none); scale: curve points per twip of chord.
    // The flattened points, and the points left after simplification, are spent on the budget when one is
    // given. The fills and strokes are made in the workspace when one is given (one for the shapes of an import),
    // else in one of their own.
    static std::shared_ptr<ShapeInfo> readShapeTags(const format::ShapeWithStyle& shape, int32_t id, double epsilon,
                                                    double scale, ImportBudget* budget = nullptr,
                                                    ShapeWorkspace* workspace = nullptr);

    // First stage: the merged style groups. The groups point at the shape's style arrays.
    // The walk keeps the runs of a style group in one buffer, simplifies each in place and copies the joined
    // contours out of it once.
    static std::vector<GroupProxy> readPaths(const format::ShapeWithStyle& shape, double epsilon, double scale,
                                             ImportBudget* budget = nullptr);
    // Second stage: fills then strokes of every group, group by group. A style index past its array gives a
    // transparent fill piece or no line, with one warning for the shape. With a budget, the crossings of each
    // fill's edges are counted on it before the fill is tessellated.
    static std::shared_ptr<ShapeInfo> buildShapeInfo(const std::vector<GroupProxy>& groups, int32_t id,
                                                     ImportBudget* budget = nullptr,
                                                     ShapeWorkspace* workspace = nullptr);

    static void addSegment(std::vector<Segment>& segments, Segment points, bool reverse, double epsilon);
    static void mergePaths(std::vector<Path>& paths);
    // Points put between the ends of the curve p0, control, anchor: 0 when not finite or not positive.
    static int32_t curvePointCount(const kit::Point& p0, const kit::Point& control, const kit::Point& anchor,
                                   double scale);

    static double LERP(double a, double b, double t);
    static kit::Point& LERPPoint(const kit::Point& p0, const kit::Point& p1, double t, kit::Point& out);
    static double length(const kit::Point& p, const kit::Point& q);
    static double curveRatio(const kit::Point& p0, const kit::Point& c, const kit::Point& p1);
};

} // namespace extraSwf::swfDecoder
