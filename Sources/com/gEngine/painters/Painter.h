#pragma once

#include "com/gEngine/display/Blend.h"
#include "com/gEngine/painters/IPainter.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "kha/graphics4/ConstantLocation.h"
#include "kha/graphics4/TextureUnit.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace kha::graphics4
{
class Graphics;
class IndexBuffer;
class PipelineState;
class VertexBuffer;
class VertexStructure;
} // namespace kha::graphics4

namespace com::gEngine::painters
{

// The batched textured-quad painter: one pipeline, a dynamic vertex buffer of MAX_VERTEX_PER_BUFFER
// vertices and a static index buffer drawing each group of four vertices as the triangles 0-1-2 and 1-2-3.
// Its layout is "vertexPosition" (x, y) then "texPosition" (u, v); subclasses change the layout, the shaders
// and the constants through the four protected virtual operations.
//
// Painters are made with create, which builds the pipeline once the object (and so its overrides) exists.
// The vertex data stays locked for writing except inside render. Painters made with autoDestroy are
// released by PainterGarbage at every state change and must not be used afterwards.
class Painter : public IPainter, public std::enable_shared_from_this<Painter>
{
public:
    static constexpr int32_t MAX_VERTEX_PER_BUFFER = 2500;

    // A painter of type T (Painter or a subclass, constructed from args) with its GPU objects built; blend
    // defaults to Blend::blendDefault.
    template <class T = Painter, class... Args>
    static std::shared_ptr<T> create(bool autoDestroy = true, std::optional<display::Blend> blend = std::nullopt,
                                     Args&&... args)
    {
        auto painter = std::make_shared<T>(std::forward<Args>(args)...);
        painter->initPainter(autoDestroy, blend ? *blend : display::Blend::blendDefault());
        return painter;
    }

    Painter() = default;
    ~Painter() override = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    std::shared_ptr<kha::graphics4::VertexBuffer> vertexBuffer;
    std::shared_ptr<kha::graphics4::IndexBuffer> indexBuffer;
    std::shared_ptr<kha::graphics4::PipelineState> pipeline;
    // Colour a render that asks for clearing clears the canvas with.
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    // Floats per vertex of the layout.
    int32_t dataPerVertex = 4;
    kha::graphics4::ConstantLocation mMvpID;
    kha::graphics4::TextureUnit mTextureID;
    double resolution = 1.0;
    // Indices per vertex: 6 for the 4 of a quad.
    double ratioIndexVertex = 1.5;
    // Floats written since the last render.
    int32_t counter = 0;
    // The locked vertex data.
    std::span<float> buffer;
    int32_t textureID = -1;
    TextureFilter filter = kha::graphics4::TextureFilter::PointFilter;
    MipMapFilter mipMapFilter = kha::graphics4::MipMapFilter::NoMipFilter;

    // Appends a float; a write past the buffer is dropped (callers have canBatch admit their vertices).
    void write(float value) override;
    void start() override {}
    void finish() override {}
    void render(bool clear = false, const helpers::MinMax* cropArea = nullptr) override;
    // Final and inline, like the three vertex data accessors: a sprite asks them of its painter for every draw.
    bool canBatch(const PaintInfo& info, int32_t size) final
    {
        return textureID == info.texture && mipMapFilter == info.mipMapFilter && filter == info.textureFilter &&
               size * dataPerVertex + counter <= MAX_VERTEX_PER_BUFFER * dataPerVertex;
    }
    int32_t vertexCount() override;
    bool releaseTexture() override { return true; }
    void adjustRenderArea(const helpers::MinMax&) override {}
    std::span<float> getVertexBuffer() final { return buffer; }
    int32_t getVertexDataCounter() final { return counter; }
    // Kept within 0 and the buffer's size.
    void setVertexDataCounter(int32_t value) final
    {
        counter = std::clamp(value, 0, static_cast<int32_t>(buffer.size()));
    }

    int32_t get_textureID() const override { return textureID; }
    void set_textureID(int32_t value) override { textureID = value; }
    double get_resolution() const override { return resolution; }
    void set_resolution(double value) override { resolution = value; }
    TextureFilter get_filter() const override { return filter; }
    void set_filter(TextureFilter value) override { filter = value; }
    MipMapFilter get_mipMapFilter() const override { return mipMapFilter; }
    void set_mipMapFilter(MipMapFilter value) override { mipMapFilter = value; }

    // Frees the pipeline and both buffers; the painter draws nothing afterwards.
    void destroy();

protected:
    virtual void getConstantLocations(kha::graphics4::PipelineState& state);
    virtual void defineVertexStructure(kha::graphics4::VertexStructure& structure);
    virtual void setShaders(kha::graphics4::PipelineState& state);
    // Uploads the projection matrix and binds the texture.
    virtual void setParameter(kha::graphics4::Graphics& g);

private:
    void initPainter(bool autoDestroy, const display::Blend& blend);
    void initShaders(const display::Blend& blend);
    void createIndexBuffer();
};

} // namespace com::gEngine::painters
