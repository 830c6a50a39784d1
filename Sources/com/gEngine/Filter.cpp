/*
 * Applies a chain of painter passes to what a display draws. The constructor splits the painter
 * list into passes at ShRender and ShDontRender markers. Each draw redirects drawing into a
 * cleared pooled target, then runs the passes from it back onto the target that was current
 * before. Each draw keeps its state in a FilterDraw held in draws, so draws of one filter can
 * nest. renderGroup wraps a layer's children in one call, while filterStart and filterEnd bracket
 * the drawing done between them.
 */
#include "com/gEngine/Filter.h"

#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/IDraw.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/painters/PaintMode.h"
#include "com/gEngine/shaders/ShDontRender.h"
#include "com/gEngine/shaders/ShRender.h"
#include "kha/Canvas.h"
#include "kha/Color.h"
#include "kha/graphics2/Graphics.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <cmath>

namespace com::gEngine
{

namespace
{

// Bounds that describe something drawn: not flagged empty, finite and not inverted.
bool hasExtent(const helpers::MinMax& area)
{
    return !area.isEmpty && std::isfinite(area.min.x) && std::isfinite(area.min.y) && std::isfinite(area.max.x) &&
           std::isfinite(area.max.y) && area.max.x >= area.min.x && area.max.y >= area.min.y;
}

void setWholeScreen(helpers::MinMax& area)
{
    // With a virtual screen of 1280 by 720 the area becomes (0,0) to (1280,720).
    area.set(0.0f, 0.0f, static_cast<float>(GEngine::virtualWidth), static_cast<float>(GEngine::virtualHeight));
}

} // namespace

Filter::Filter(const std::vector<std::shared_ptr<painters::IPainter>>& filters, float red_, float green_, float blue_,
               float alpha_, bool cropScreen_)
    : red(red_), green(green_), blue(blue_), alpha(alpha_), cropScreen(cropScreen_)
{
    if (!cropScreen)
    {
        // Passes draw in virtual-screen pixels whatever the buffer's size, so this area covers the screen
        // also after a resize.
        setWholeScreen(drawArea);
    }
    std::vector<std::shared_ptr<painters::IPainter>> current;
    for (const auto& painter : filters)
    {
        // A marker closes the current pass and is not kept in it. ShRender makes that pass draw
        // its last painter back onto the original target.
        const bool render = dynamic_cast<shaders::ShRender*>(painter.get()) != nullptr;
        const bool dontRender = dynamic_cast<shaders::ShDontRender*>(painter.get()) != nullptr;
        if (!render && !dontRender)
        {
            current.push_back(painter);
            continue;
        }
        if (current.empty())
        {
            // Both a leading marker and two markers in a row would otherwise produce an empty
            // pass.
            throw lang::Error("filter pass closed by a marker holds no painter");
        }
        renderPass.push_back(std::make_shared<shaders::RenderPass>(std::move(current), render));
        // A moved-from vector is valid but unspecified, so it is cleared before the next pass is
        // collected.
        current.clear();
    }
    if (!current.empty())
    {
        // Painters after the last marker form a final pass that renders at the end. [blur,
        // ShDontRender, glow] gives {blur}, which does not render, then {glow}, which does; an
        // empty list gives no passes.
        renderPass.push_back(std::make_shared<shaders::RenderPass>(std::move(current), true));
    }
    if (!renderPass.empty() && !renderPass.back()->renderAtEnd)
    {
        throw lang::Error("filter's last pass ends with ShDontRender and would leave drawing on a pooled target");
    }
}

size_t Filter::beginDraw(painters::PaintMode& paintMode)
{
    // The pool's clear count is recorded now, so lostItsTargets can later tell whether the pool
    // was emptied during the draw.
    FilterDraw draw(renderPass, cropScreen, GEngine::i->renderTargetPool.clears);
    if (!draw.cropScreen)
    {
        setWholeScreen(draw.drawArea);
    }
    if (!draw.renderPass.empty())
    {
        // The canvas that is current before the switch is where runPasses draws the result back.
        draw.finishTarget = GEngine::i->mCurrentRenderTargetId;
        draw.workTargetId = beginTarget(paintMode);
    }
    draws.push_back(std::move(draw));
    publish(draws.back());
    // The index lets the caller find this draw again even after nested draws of the same filter
    // are pushed behind it.
    return draws.size() - 1;
}

FilterDraw Filter::endDraw(size_t index)
{
    FilterDraw draw = std::move(draws.at(index));
    draws.erase(draws.begin() + static_cast<std::ptrdiff_t>(index));
    return draw;
}

int32_t Filter::beginTarget(painters::PaintMode& paintMode)
{
    // Pending batched drawing is flushed first, so it lands on the previous canvas and not on the
    // new target.
    paintMode.render();
    GEngine& engine = *GEngine::i;
    const int32_t target = engine.getRenderTarget();
    engine.setCanvas(target);
    kha::Canvas* canvas = engine.currentCanvas();
    if (!canvas)
    {
        throw lang::Error(lang::cat("render target ", target, " holds no image"));
    }
    kha::graphics2::Graphics& g = canvas->get_g2();
    g.scissor(0, 0, engine.width, engine.height);
    // Beginning with clear fills the target with the filter's colour, within the engine-sized
    // scissor; nothing else is drawn.
    g.begin(true, kha::Color::fromFloats(red, green, blue, alpha));
    g.end();
    g.disableScissor();
    return target;
}

void Filter::clipToRenderArea(const painters::PaintMode& paintMode, helpers::MinMax& area)
{
    if (!paintMode.hasRenderArea())
    {
        return;
    }
    // renderAreaUnion is in buffer pixels. Dividing by the engine scale gives virtual pixels: with
    // scaleWidth 2, x from 100 to 300 becomes 50 to 150.
    scaleRenderArea.setFrom(paintMode.renderAreaUnion);
    const auto toVirtualX = static_cast<float>(1.0 / GEngine::i->scaleWidth);
    const auto toVirtualY = static_cast<float>(1.0 / GEngine::i->scaleHeigth);
    scaleRenderArea.min.x *= toVirtualX;
    scaleRenderArea.max.x *= toVirtualX;
    scaleRenderArea.min.y *= toVirtualY;
    scaleRenderArea.max.y *= toVirtualY;
    area.intersection(scaleRenderArea);
}

void Filter::abandon(painters::PaintMode& paintMode, FilterDraw& draw)
{
    // Hands the work target back to the pool and returns drawing to the original canvas; the -1
    // tells filterEnd there is nothing to finish.
    paintMode.render();
    GEngine::i->renderTargetPool.release(draw.workTargetId);
    GEngine::i->setCanvas(draw.finishTarget);
    draw.workTargetId = -1;
}

bool Filter::lostItsTargets(const FilterDraw& draw)
{
    // A differing count means the pool was cleared since beginDraw, so the work target no longer
    // holds what was drawn, and callers skip the passes.
    return draw.poolClears != GEngine::i->renderTargetPool.clears;
}

void Filter::renderGroup(display::Layer& display, const std::vector<std::shared_ptr<display::IDraw>>& children,
                         painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform)
{
    const size_t index = beginDraw(paintMode);
    // When no target was taken, the draw is removed and the children are not rendered at all.
    if (draws[index].workTargetId < 0)
    {
        endDraw(index);
        return;
    }
    // Index loop: a child may change the list while it draws; the layer keeps what is removed meanwhile.
    for (size_t k = 0; k < children.size(); ++k)
    {
        children[k]->render(paintMode, transform);
    }
    FilterDraw draw = endDraw(index);
    if (lostItsTargets(draw))
    {
        return;
    }
    if (draw.cropScreen)
    {
        draw.drawArea.reset();
        // The crop is measured from what the children drew, then narrowed to the clip.
        display.getDrawArea(draw.drawArea);
        clipToRenderArea(paintMode, draw.drawArea);
        if (!hasExtent(draw.drawArea))
        {
            // Nothing is visible, so the work target is given back without running passes.
            abandon(paintMode, draw);
            publish(draw);
            return;
        }
    }
    finish(paintMode, draw);
}

void Filter::filterStart(display::IDraw& display, painters::PaintMode& paintMode)
{
    const size_t index = beginDraw(paintMode);
    if (draws[index].workTargetId < 0 || !draws[index].cropScreen)
    {
        return;
    }
    helpers::MinMax area;
    area.reset();
    display.getDrawArea(area);
    if (!hasExtent(area))
    {
        // Nothing drawn before (a first drawing): the whole screen, within any clip.
        setWholeScreen(area);
    }
    clipToRenderArea(paintMode, area);
    FilterDraw& draw = draws[index];
    draw.drawArea = area;
    if (!hasExtent(draw.drawArea))
    {
        // Marked empty, as the draw holds no target any more.
        draw.drawArea.reset();
        abandon(paintMode, draw);
    }
    else
    {
        paintMode.render();
    }
    publish(draw);
}

void Filter::filterEnd(painters::PaintMode& paintMode)
{
    if (draws.empty())
    {
        return;
    }
    // Closes the most recent draw, which pairs this call with the latest filterStart.
    FilterDraw draw = endDraw(draws.size() - 1);
    if (draw.workTargetId < 0 || lostItsTargets(draw))
    {
        return;
    }
    finish(paintMode, draw);
}

void Filter::finish(painters::PaintMode& paintMode, FilterDraw& draw)
{
    paintMode.render();
    draw.workTargetId = runPasses(draw);
    publish(draw);
}

int32_t Filter::runPasses(const FilterDraw& draw)
{
    GEngine& engine = *GEngine::i;
    const helpers::MinMax& area = draw.drawArea;
    const int32_t orig = draw.finishTarget;
    int32_t src = draw.workTargetId;
    const double x = area.min.x;
    const double y = area.min.y;
    const double w = static_cast<double>(area.max.x) - x;
    const double h = static_cast<double>(area.max.y) - y;
    for (size_t k = 0; k < draw.renderPass.size(); ++k)
    {
        const shaders::RenderPass& pass = draw.renderPass[k];
        // In a rendering pass the last painter is kept for drawing onto orig; each of the other
        // painters draws into a fresh pooled target.
        const size_t steps = pass.renderAtEnd ? pass.filters.size() - 1 : pass.filters.size();
        double scale = 1.0;
        for (size_t step = 0; step < steps; ++step)
        {
            const std::shared_ptr<painters::IPainter>& painter = pass.filters[step];
            const int32_t previous = src;
            src = engine.getRenderTarget();
            engine.setCanvas(src);
            painter->adjustRenderArea(area);
            const double resolution = painter->get_resolution();
            // scale is the product of the resolutions so far. With 0.5 then 0.5, the first step
            // draws at 0.5, and the second reads with factor 2 and draws at 0.25; the final draw
            // then reads with factor 4.
            engine.renderBuffer(previous, painter, x, y, w, h, 1.0 / scale, true, resolution * scale);
            scale *= painter->get_resolution();
            if (painter->releaseTexture())
            {
                // A painter that releases its texture frees the target it read from.
                engine.renderTargetPool.release(previous);
            }
        }
        if (pass.renderAtEnd)
        {
            engine.setCanvas(orig);
            const std::shared_ptr<painters::IPainter>& painter = pass.filters.back();
            painter->adjustRenderArea(area);
            engine.renderBuffer(src, painter, x, y, w, h, 1.0 / scale, false, 1.0);
            // Only the last pass frees src. An earlier pass that rendered leaves src in place, and
            // the next pass starts reading from it.
            if (painter->releaseTexture() && k + 1 == draw.renderPass.size())
            {
                engine.renderTargetPool.release(src);
            }
        }
    }
    if (!draw.renderPass.back().renderAtEnd)
    {
        // Passes changed after construction to end on a pooled target: it goes back, and the drawing returns.
        engine.renderTargetPool.release(src);
        engine.setCanvas(orig);
    }
    return src;
}

void Filter::publish(const FilterDraw& draw)
{
    // The filter's fields mirror whichever draw was touched last.
    drawArea = draw.drawArea;
    finishTarget = draw.finishTarget;
    workTargetId = draw.workTargetId;
}

} // namespace com::gEngine
