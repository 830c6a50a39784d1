#pragma once

#include "kha/graphics4/MipMapFilter.h"
#include "kha/graphics4/TextureFilter.h"

#include <cstdint>
#include <optional>
#include <span>

namespace com::helpers
{
class MinMax;
}

namespace com::gEngine::painters
{

class PaintInfo;

// Everything that draws batches of vertices into the renderer's current canvas.
//
// Batching painters collect whole quads (four vertices in their layout) until render draws them with one
// indexed draw call. A caller first has canBatch (through PaintMode) admit the vertices it is about to
// write, then writes them with write, or straight into getVertexBuffer from getVertexDataCounter and moves
// the counter past them with setVertexDataCounter. Painters that cannot batch answer canBatch false and
// vertexCount 0, and draw what they recorded in render.
class IPainter
{
public:
    using TextureFilter = std::optional<kha::graphics4::TextureFilter>;
    using MipMapFilter = std::optional<kha::graphics4::MipMapFilter>;

    virtual ~IPainter() = default;

    // Appends one float to the batch.
    virtual void write(float value) = 0;
    virtual void start() = 0;
    virtual void finish() = 0;
    // Draws the batch, limited to cropArea (buffer pixels, min to max corner) when given; clear first clears
    // the canvas. An empty batch draws and clears nothing.
    virtual void render(bool clear = false, const helpers::MinMax* cropArea = nullptr) = 0;
    // True when size more vertices with key info can join the batch.
    virtual bool canBatch(const PaintInfo& info, int32_t size) = 0;
    // Vertices in the batch.
    virtual int32_t vertexCount() = 0;
    // True when a filter may give back the render target this painter drew from.
    virtual bool releaseTexture() = 0;
    virtual void adjustRenderArea(const helpers::MinMax& area) = 0;
    // The batch's float data (the whole capacity; empty for painters that cannot batch).
    virtual std::span<float> getVertexBuffer() = 0;
    // Floats written into the batch so far.
    virtual int32_t getVertexDataCounter() = 0;
    virtual void setVertexDataCounter(int32_t value) = 0;

    // Texture id in the renderer's texture table; -1 binds none.
    virtual int32_t get_textureID() const = 0;
    virtual void set_textureID(int32_t value) = 0;
    // Scale factor that filter passes read.
    virtual double get_resolution() const = 0;
    virtual void set_resolution(double value) = 0;
    virtual TextureFilter get_filter() const = 0;
    virtual void set_filter(TextureFilter value) = 0;
    virtual MipMapFilter get_mipMapFilter() const = 0;
    virtual void set_mipMapFilter(MipMapFilter value) = 0;
};

} // namespace com::gEngine::painters
