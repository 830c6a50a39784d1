#pragma once

#include "com/gEngine/FilterDraw.h"
#include "com/gEngine/shaders/RenderPass.h"
#include "com/helpers/MinMax.h"
#include "kha/math/FastMatrix4.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace com::gEngine::display
{
class IDraw;
class Layer;
} // namespace com::gEngine::display
namespace com::gEngine::painters
{
class IPainter;
class PaintMode;
} // namespace com::gEngine::painters

namespace com::gEngine
{

// A chain of shader passes: a group is drawn into a pooled render target cleared to the filter's colour,
// then each pass painter draws the picture's area into a fresh pooled target (the previous one is given
// back), and the last painter of a pass that renders at its end draws onto the outer canvas (the one
// current when the filter started). Every pooled target is back in the pool when the chain ends.
//
// With cropScreen the passes work on the bounds of what was drawn (within any clip); a group that drew
// nothing draws nothing at all. Without it they work on the whole virtual screen.
//
// One filter may serve any number of display objects, nested or not: each draw keeps its own record (FilterDraw) of
// its targets, area and passes from its start to its end. Passes edited after construction are taken as they come: a
// pass without painters is skipped, and a last pass that no longer ends on the outer canvas gives its target back
// and returns there all the same. A draw whose targets an unload released while it ran (code called from the draw may
// unload the renderer) ends without its passes, on the buffer the unload returned the drawing to.
class Filter
{
public:
    std::vector<std::shared_ptr<shaders::RenderPass>> renderPass;
    // Colour the group's target is cleared to, 0 to 1 a component.
    float red;
    float green;
    float blue;
    float alpha;
    bool cropScreen;
    // The area, canvas to return to and pooled target of the latest draw as it started or ended, for readers: the
    // draws work from their own records, so writing these changes none of them.
    helpers::MinMax drawArea;
    int32_t finishTarget = -1;
    int32_t workTargetId = -1;
    // Scratch: the clip of the batching state in virtual-screen pixels.
    helpers::MinMax scaleRenderArea;

    // filters: pass painters with ShRender / ShDontRender markers closing passes. A list whose last pass
    // would stay on a pooled target (ending in ShDontRender), or a marker closing an empty pass, is refused
    // with an error.
    explicit Filter(const std::vector<std::shared_ptr<painters::IPainter>>& filters, float red_ = 0, float green_ = 0,
                    float blue_ = 0, float alpha_ = 0, bool cropScreen_ = true);

    // Draws the layer's children (its mChildren, from within its render, which keeps a child removed meanwhile
    // alive) through the passes.
    void renderGroup(display::Layer& display, const std::vector<std::shared_ptr<display::IDraw>>& children,
                     painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform);
    // Redirects the drawing that follows into a pooled target; the area comes from the drawable's bounds of
    // its previous drawing, or the whole screen (within any clip) when it has none yet.
    void filterStart(display::IDraw& display, painters::PaintMode& paintMode);
    // Runs the passes of the innermost draw begun by filterStart over what was drawn since, and returns to the
    // canvas it began on.
    void filterEnd(painters::PaintMode& paintMode);

private:
    // Records a draw with the passes as they are now; when it has any, it takes a cleared pooled target. Returns
    // the record's index among the draws in progress.
    size_t beginDraw(painters::PaintMode& paintMode);
    // Takes the record out of the draws in progress.
    FilterDraw endDraw(size_t index);
    // Selects a cleared pooled target; returns its id.
    int32_t beginTarget(painters::PaintMode& paintMode);
    // Limits area to the batching state's clip (buffer pixels brought back to virtual pixels).
    void clipToRenderArea(const painters::PaintMode& paintMode, helpers::MinMax& area);
    // Gives the draw's target back and selects its outer canvas; the case of nothing to draw.
    static void abandon(painters::PaintMode& paintMode, FilterDraw& draw);
    // Whether an unload has released the draw's targets since it began.
    static bool lostItsTargets(const FilterDraw& draw);
    // Flushes what was drawn into the draw's target and runs its passes.
    void finish(painters::PaintMode& paintMode, FilterDraw& draw);
    // Runs every pass of the draw from the picture in its target, ending on its outer canvas; returns the id
    // holding the picture last.
    static int32_t runPasses(const FilterDraw& draw);
    void publish(const FilterDraw& draw);

    // The draws in progress, innermost last.
    std::vector<FilterDraw> draws;
};

} // namespace com::gEngine
