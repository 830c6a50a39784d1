#pragma once

#include "com/gEngine/painters/IPainter.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "com/gEngine/painters/Painter.h"
#include "com/helpers/MinMax.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace com::gEngine::painters
{

// The batching state of one stage: the painter whose batch is collecting, the key of that batch and the
// stack of clip areas (buffer pixels).
//
// A draw of n vertices first asks canBatch; when it answers false the caller calls render (the pending
// batch is drawn under the clip in force) and then changePainter. prepareDraw does exactly that and also
// splits a draw larger than one painter's buffer. Every adjustRenderArea is paired with one
// resetRenderArea, each preceded by a render, so a batch is always drawn under the clip it was written in.
// The current painter and key stay set from frame to frame. The painter is compared by address; a handle to it is
// taken only when it changes.
class PaintMode
{
public:
    std::shared_ptr<IPainter> currentPainter;
    // A copy of the key the current batch was started with.
    std::optional<PaintInfo> paintInfo;
    // Copies of the pushed clip areas, in push order.
    std::vector<helpers::MinMax> renderArea;
    // The intersection of the stacked areas; read only while the stack is not empty.
    helpers::MinMax renderAreaUnion;

    // Draws the current batch, cropped to renderAreaUnion while the clip stack is not empty.
    void render(bool clear = false);
    // Installs painter and gives it the texture and filters of info. It does not flush.
    void changePainter(const std::shared_ptr<IPainter>& painter, const PaintInfo& info);
    // True when painter is the current one, takes size more vertices with key info, and info equals the key of
    // the current batch. Inline and on the painter's own type, so that a Painter's check is a direct call.
    template <class SomePainter> bool canBatch(const PaintInfo& info, int32_t size, SomePainter* painter)
    {
        return painter && painter == currentPainter.get() && painter->canBatch(info, size) && paintInfo &&
               info.equal(*paintInfo);
    }
    // Makes room for a draw of vertices vertices (whole quads) through painter with key info: flushes and
    // installs the painter unless the draw joins the current batch. Returns how many of the vertices may be
    // written now, at most Painter::MAX_VERTEX_PER_BUFFER; a larger draw writes them and calls again with
    // the rest, so it goes out in several batches.
    template <class SomePainter>
    int32_t prepareDraw(const PaintInfo& info, int32_t vertices, const std::shared_ptr<SomePainter>& painter)
    {
        const int32_t now = std::min(vertices, Painter::MAX_VERTEX_PER_BUFFER);
        if (!canBatch(info, now, painter.get()))
        {
            render();
            changePainter(painter, info);
        }
        return now;
    }
    void adjustRenderArea(const helpers::MinMax& area);
    void resetRenderArea();
    const helpers::MinMax& getRenderArea() const { return renderAreaUnion; }
    bool hasRenderArea() const { return !renderArea.empty(); }
    int32_t vertexCount() const;
};

} // namespace com::gEngine::painters
