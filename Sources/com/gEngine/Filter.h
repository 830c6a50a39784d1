#pragma once

#include "com/gEngine/shaders/RenderPass.h"
#include "com/helpers/MinMax.h"
#include "kha/math/FastMatrix4.h"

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
    // The area the passes draw, virtual-screen pixels.
    helpers::MinMax drawArea;
    // Canvas to return to and the pooled target in use between filterStart and filterEnd.
    int32_t finishTarget = -1;
    int32_t workTargetId = -1;
    // Scratch: the clip of the batching state in virtual-screen pixels.
    helpers::MinMax scaleRenderArea;

    // filters: pass painters with ShRender / ShDontRender markers closing passes. A list whose last pass
    // would stay on a pooled target (ending in ShDontRender), or a marker closing an empty pass, is refused
    // with an error.
    explicit Filter(const std::vector<std::shared_ptr<painters::IPainter>>& filters, float red_ = 0, float green_ = 0,
                    float blue_ = 0, float alpha_ = 0, bool cropScreen_ = true);

    // Draws the layer's children through the passes.
    void renderGroup(display::Layer& display, const std::vector<std::shared_ptr<display::IDraw>>& children,
                     painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform);
    // Redirects the drawing that follows into a pooled target; the area comes from the drawable's bounds of
    // its previous drawing, or the whole screen (within any clip) when it has none yet.
    void filterStart(display::IDraw& display, painters::PaintMode& paintMode);
    // Runs the passes over what was drawn since filterStart and returns to the outer canvas.
    void filterEnd(painters::PaintMode& paintMode);

private:
    // Selects a cleared pooled target; returns its id.
    int32_t beginTarget(painters::PaintMode& paintMode);
    // Limits drawArea to the batching state's clip (buffer pixels brought back to virtual pixels).
    void clipToRenderArea(const painters::PaintMode& paintMode);
    // Gives target back and selects orig; the case of nothing to draw.
    static void abandon(painters::PaintMode& paintMode, int32_t target, int32_t orig);
    // Runs every pass from the picture in src, ending on orig; returns the id holding the picture last.
    int32_t runPasses(int32_t src, int32_t orig);
};

} // namespace com::gEngine
