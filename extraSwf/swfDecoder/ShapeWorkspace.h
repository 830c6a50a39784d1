#pragma once

#include "extraSwf/swfDecoder/GroupProxy.h"
#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"
#include "extraSwf/swfDecoder/kit/Tess2.h"

#include <vector>

namespace extraSwf::swfDecoder
{

// What turning paths into fills and strokes works in, kept from one fill and one shape to the next so that the
// shapes of an import reuse the same storage instead of allocating their own: a fill's contours as flat arrays,
// the count of their crossings, the tessellator with its vertices, and a stroke's points. Nothing in it outlives
// a shape's conversion as a result.
class ShapeWorkspace
{
public:
    std::vector<std::vector<double>> contours;
    kit::EdgeCrossings crossings;
    kit::Tess2 tessellator;
    Segment strokePoints;
};

} // namespace extraSwf::swfDecoder
