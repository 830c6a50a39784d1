/*
 * Flushes the current painter under the intersected clip and maintains the clip stack, recomputing
 * the intersection on every push and pop.
 */
#include "com/gEngine/painters/PaintMode.h"

namespace com::gEngine::painters
{

void PaintMode::render(bool clear)
{
    if (!currentPainter)
    {
        return;
    }
    currentPainter->render(clear, renderArea.empty() ? nullptr : &renderAreaUnion);
}

void PaintMode::changePainter(const std::shared_ptr<IPainter>& painter, const PaintInfo& info)
{
    currentPainter = painter;
    // The painter takes the key's texture and filters, so its own canBatch check agrees with the
    // new key.
    painter->set_textureID(info.texture);
    painter->set_mipMapFilter(info.mipMapFilter);
    painter->set_filter(info.textureFilter);
    paintInfo = info;
}

void PaintMode::adjustRenderArea(const helpers::MinMax& area)
{
    renderArea.push_back(area);
    if (renderArea.size() == 1)
    {
        renderAreaUnion.setFrom(area);
    }
    else
    {
        renderAreaUnion.intersection(area);
    }
}

void PaintMode::resetRenderArea()
{
    if (!renderArea.empty())
    {
        renderArea.pop_back();
    }
    if (renderArea.empty())
    {
        renderAreaUnion.reset();
        return;
    }
    // An intersection cannot be undone, so after the pop the remaining areas are intersected
    // again, starting from the first.
    renderAreaUnion.setFrom(renderArea.front());
    for (std::size_t k = 1; k < renderArea.size(); ++k)
    {
        renderAreaUnion.intersection(renderArea[k]);
    }
}

int32_t PaintMode::vertexCount() const
{
    return currentPainter ? currentPainter->vertexCount() : 0;
}

} // namespace com::gEngine::painters
