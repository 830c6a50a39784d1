#pragma once

#include "com/gEngine/shaders/RenderPass.h"
#include "com/helpers/MinMax.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace com::gEngine
{

// One draw through a filter, from its start to its end, with what it started with: the canvas to return to, the
// pooled target holding the picture, the area the passes draw, whether that area is the drawn bounds, and a copy of
// the passes. A draw works from its own record alone, so draws of one filter may nest, and what code does to the
// filter's passes or their painters while it runs shows from the filter's next draw.
class FilterDraw
{
public:
    // Copies the passes that hold a painter: a pass without one has nothing to draw.
    FilterDraw(const std::vector<std::shared_ptr<shaders::RenderPass>>& passes, bool cropScreen_, uint64_t poolClears_);

    std::vector<shaders::RenderPass> renderPass;
    bool cropScreen;
    // The render-target pool's count of clears when the draw began: another count means an unload took its targets.
    uint64_t poolClears;
    int32_t finishTarget = -1;
    // -1 while the draw holds no target: it has no pass, or nothing to draw and has given its target back.
    int32_t workTargetId = -1;
    helpers::MinMax drawArea;
};

} // namespace com::gEngine
