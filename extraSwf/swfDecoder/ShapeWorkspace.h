#pragma once

#include "extraSwf/swfDecoder/GroupProxy.h"
#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"
#include "extraSwf/swfDecoder/kit/Tess2.h"

#include <vector>

namespace extraSwf::swfDecoder
{

// What converting a shape works in, kept from one shape to the next so that the shapes of an import reuse the
// same storage instead of allocating their own: the points flattened for each of the three style slots, the
// simplification's scratch, a fill's contours as flat arrays, the tessellator, and a stroke's points. Nothing in
// it outlives a shape's conversion as a result.
class ShapeWorkspace
{
public:
    Segment slotPoints[3];
    kit::RamerDouglasPeucker::Scratch simplification;
    std::vector<std::vector<double>> contours;
    kit::Tess2 tessellator;
    Segment strokePoints;
};

} // namespace extraSwf::swfDecoder
