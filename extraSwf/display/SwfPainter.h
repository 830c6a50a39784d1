#pragma once

#include "com/gEngine/display/Blend.h"
#include "com/gEngine/painters/IPainter.h"
#include "kha/graphics4/ConstantLocation.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "kha/math/FastMatrix4.h"

#include <cstdint>
#include <memory>

namespace extraSwf::display
{

// Draws one recorded SWF mesh under an object matrix and a blend preset: a painter that never batches.
// render draws the mesh recorded by setRenderInfo since the last render, once, into the engine's current
// canvas with the projection of the pass times the object matrix; with nothing recorded it does nothing.
// The clear flag is ignored: a SWF draw never clears. A mesh whose buffers have been released draws nothing.
class SwfPainter : public com::gEngine::painters::IPainter
{
public:
    // Builds and compiles the pipeline (a GPU device must exist).
    static std::shared_ptr<SwfPainter> create(const com::gEngine::display::Blend& blend);

    explicit SwfPainter(const com::gEngine::display::Blend& blend_);

    std::shared_ptr<kha::graphics4::PipelineState> pipeline;
    kha::graphics4::ConstantLocation mMvpID;
    kha::math::FastMatrix4 matrix;
    std::shared_ptr<kha::graphics4::VertexBuffer> vertexBuffer;
    std::shared_ptr<kha::graphics4::IndexBuffer> indexBuffer;
    // setRenderInfo calls since the last render.
    int32_t counter = 0;
    int32_t textureID = -1;
    double resolution = 1;
    TextureFilter filter;
    MipMapFilter mipMapFilter;

    void setRenderInfo(const kha::math::FastMatrix4& matrix_, std::shared_ptr<kha::graphics4::VertexBuffer> vertices,
                       std::shared_ptr<kha::graphics4::IndexBuffer> indices);

    void write(float) override {}
    void start() override {}
    void finish() override {}
    // Limited to the crop area's rectangle (buffer pixels, min corner to max corner) when one is given.
    void render(bool clear = false, const com::helpers::MinMax* cropArea = nullptr) override;
    bool canBatch(const com::gEngine::painters::PaintInfo&, int32_t) override { return false; }
    int32_t vertexCount() override { return 0; }
    bool releaseTexture() override { return true; }
    void adjustRenderArea(const com::helpers::MinMax&) override {}
    void resetRenderArea() {}
    std::span<float> getVertexBuffer() override { return {}; }
    int32_t getVertexDataCounter() override { return 0; }
    void setVertexDataCounter(int32_t) override {}

    int32_t get_textureID() const override { return textureID; }
    void set_textureID(int32_t value) override { textureID = value; }
    double get_resolution() const override { return resolution; }
    void set_resolution(double value) override { resolution = value; }
    TextureFilter get_filter() const override { return filter; }
    void set_filter(TextureFilter value) override { filter = value; }
    MipMapFilter get_mipMapFilter() const override { return mipMapFilter; }
    void set_mipMapFilter(MipMapFilter value) override { mipMapFilter = value; }

protected:
    // The second construction step: shaders, vertex layout, blend factors, compile, constant locations.
    void init();
    virtual void setPrograms(kha::graphics4::PipelineState& state);
    virtual void getConstantLocation(kha::graphics4::PipelineState& state);
    virtual void setParameters(kha::graphics4::Graphics& g);

private:
    com::gEngine::display::Blend blend;
};

} // namespace extraSwf::display
