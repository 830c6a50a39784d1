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
        const bool render = dynamic_cast<shaders::ShRender*>(painter.get()) != nullptr;
        const bool dontRender = dynamic_cast<shaders::ShDontRender*>(painter.get()) != nullptr;
        if (!render && !dontRender)
        {
            current.push_back(painter);
            continue;
        }
        if (current.empty())
        {
            throw lang::Error("filter pass closed by a marker holds no painter");
        }
        renderPass.push_back(std::make_shared<shaders::RenderPass>(std::move(current), render));
        current.clear();
    }
    if (!current.empty())
    {
        renderPass.push_back(std::make_shared<shaders::RenderPass>(std::move(current), true));
    }
    if (!renderPass.empty() && !renderPass.back()->renderAtEnd)
    {
        throw lang::Error("filter's last pass ends with ShDontRender and would leave drawing on a pooled target");
    }
}

int32_t Filter::beginTarget(painters::PaintMode& paintMode)
{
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
    g.begin(true, kha::Color::fromFloats(red, green, blue, alpha));
    g.end();
    g.disableScissor();
    return target;
}

void Filter::clipToRenderArea(const painters::PaintMode& paintMode)
{
    if (!paintMode.hasRenderArea())
    {
        return;
    }
    scaleRenderArea.setFrom(paintMode.renderAreaUnion);
    const auto toVirtualX = static_cast<float>(1.0 / GEngine::i->scaleWidth);
    const auto toVirtualY = static_cast<float>(1.0 / GEngine::i->scaleHeigth);
    scaleRenderArea.min.x *= toVirtualX;
    scaleRenderArea.max.x *= toVirtualX;
    scaleRenderArea.min.y *= toVirtualY;
    scaleRenderArea.max.y *= toVirtualY;
    drawArea.intersection(scaleRenderArea);
}

void Filter::abandon(painters::PaintMode& paintMode, int32_t target, int32_t orig)
{
    paintMode.render();
    GEngine::i->renderTargetPool.release(target);
    GEngine::i->setCanvas(orig);
}

void Filter::renderGroup(display::Layer& display, const std::vector<std::shared_ptr<display::IDraw>>& children,
                         painters::PaintMode& paintMode, const kha::math::FastMatrix4& transform)
{
    if (renderPass.empty())
    {
        return;
    }
    const int32_t orig = GEngine::i->mCurrentRenderTargetId;
    const int32_t src = beginTarget(paintMode);
    // Index loop: a child may change the list while it draws.
    for (size_t index = 0; index < children.size(); ++index)
    {
        const std::shared_ptr<display::IDraw> child = children[index];
        child->render(paintMode, transform);
    }
    if (cropScreen)
    {
        drawArea.reset();
        display.getDrawArea(drawArea);
        clipToRenderArea(paintMode);
        if (!hasExtent(drawArea))
        {
            abandon(paintMode, src, orig);
            return;
        }
    }
    paintMode.render();
    runPasses(src, orig);
}

void Filter::filterStart(display::IDraw& display, painters::PaintMode& paintMode)
{
    if (renderPass.empty())
    {
        return;
    }
    finishTarget = GEngine::i->mCurrentRenderTargetId;
    workTargetId = beginTarget(paintMode);
    if (cropScreen)
    {
        drawArea.reset();
        display.getDrawArea(drawArea);
        if (!hasExtent(drawArea))
        {
            // Nothing drawn before (a first drawing): the whole screen, within any clip.
            setWholeScreen(drawArea);
        }
        clipToRenderArea(paintMode);
        if (!hasExtent(drawArea))
        {
            // Mark the area empty, so that filterEnd knows the target is already back in the pool.
            drawArea.reset();
            abandon(paintMode, workTargetId, finishTarget);
            return;
        }
    }
    paintMode.render();
}

void Filter::filterEnd(painters::PaintMode& paintMode)
{
    if (renderPass.empty() || (cropScreen && drawArea.isEmpty))
    {
        return;
    }
    paintMode.render();
    workTargetId = runPasses(workTargetId, finishTarget);
}

int32_t Filter::runPasses(int32_t src, int32_t orig)
{
    GEngine& engine = *GEngine::i;
    const double x = drawArea.min.x;
    const double y = drawArea.min.y;
    const double w = static_cast<double>(drawArea.max.x) - x;
    const double h = static_cast<double>(drawArea.max.y) - y;
    for (size_t k = 0; k < renderPass.size(); ++k)
    {
        const shaders::RenderPass& pass = *renderPass[k];
        const size_t steps = pass.renderAtEnd ? pass.filters.size() - 1 : pass.filters.size();
        double scale = 1.0;
        for (size_t step = 0; step < steps; ++step)
        {
            const std::shared_ptr<painters::IPainter>& painter = pass.filters[step];
            const int32_t previous = src;
            src = engine.getRenderTarget();
            engine.setCanvas(src);
            painter->adjustRenderArea(drawArea);
            const double resolution = painter->get_resolution();
            engine.renderBuffer(previous, painter, x, y, w, h, 1.0 / scale, true, resolution * scale);
            scale *= painter->get_resolution();
            if (painter->releaseTexture())
            {
                engine.renderTargetPool.release(previous);
            }
        }
        if (pass.renderAtEnd)
        {
            engine.setCanvas(orig);
            const std::shared_ptr<painters::IPainter>& painter = pass.filters.back();
            painter->adjustRenderArea(drawArea);
            engine.renderBuffer(src, painter, x, y, w, h, 1.0 / scale, false, 1.0);
            if (painter->releaseTexture() && k + 1 == renderPass.size())
            {
                engine.renderTargetPool.release(src);
            }
        }
    }
    return src;
}

} // namespace com::gEngine
