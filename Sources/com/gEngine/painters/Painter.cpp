/*
 * Draws batched textured quads. create builds the pipeline, a dynamic vertex buffer and a static
 * quad index buffer, then locks the vertex data for writing. Callers fill it through write or
 * through the buffer span and counter. render unlocks the written vertices, draws them with the
 * painter's texture, filters and optional scissor, relocks the buffer and resets the counter.
 */
#include "com/gEngine/painters/Painter.h"

#include "com/gEngine/GEngine.h"
#include "com/gEngine/PainterGarbage.h"
#include "com/gEngine/painters/PaintInfo.h"
#include "com/helpers/MinMax.h"
#include "kha/Canvas.h"
#include "kha/Color.h"
#include "kha/Shaders.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "kha/graphics4/VertexStructure.h"

#include <algorithm>
#include <cmath>

namespace com::gEngine::painters
{

using namespace kha::graphics4;

void Painter::initPainter(bool autoDestroy, const display::Blend& blend)
{
    if (autoDestroy)
    {
        // shared_from_this requires the painter to be owned by a shared_ptr already, which create
        // guarantees.
        PainterGarbage::get_i()->add(shared_from_this());
    }
    initShaders(blend);
    // Locking here leaves the vertex data ready for the first write before any render.
    buffer = vertexBuffer->lock();
}

void Painter::initShaders(const display::Blend& blend)
{
    pipeline = std::make_shared<PipelineState>();
    setShaders(*pipeline);
    VertexStructure structure;
    defineVertexStructure(structure);
    pipeline->inputLayout = {structure};
    // Unset blend factors keep the pipeline's own defaults.
    pipeline->blendSource = blend.blendSource.value_or(pipeline->blendSource);
    pipeline->blendDestination = blend.blendDestination.value_or(pipeline->blendDestination);
    pipeline->alphaBlendSource = blend.alphaBlendSource.value_or(pipeline->alphaBlendSource);
    pipeline->alphaBlendDestination = blend.alphaBlendDestination.value_or(pipeline->alphaBlendDestination);
    pipeline->compile();
    getConstantLocations(*pipeline);
    // The vertex buffer uses the same structure as the pipeline's input layout.
    vertexBuffer = std::make_shared<VertexBuffer>(MAX_VERTEX_PER_BUFFER, structure, Usage::DynamicUsage);
    createIndexBuffer();
}

void Painter::createIndexBuffer()
{
    // 2500 vertices give 625 quads and 3750 indices; quad 1 uses the indices 4, 5, 6 and 5, 6, 7.
    const auto quads = static_cast<uint32_t>(MAX_VERTEX_PER_BUFFER / 4);
    indexBuffer = std::make_shared<IndexBuffer>(static_cast<int32_t>(quads * 6), Usage::StaticUsage);
    std::span<uint32_t> indices = indexBuffer->lock();
    for (uint32_t q = 0; q < quads; ++q)
    {
        const uint32_t pattern[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 1, 4 * q + 2, 4 * q + 3};
        std::copy(std::begin(pattern), std::end(pattern), indices.begin() + 6 * q);
    }
    indexBuffer->unlock();
}

void Painter::getConstantLocations(PipelineState& state)
{
    mMvpID = state.getConstantLocation("projectionMatrix");
    mTextureID = state.getTextureUnit("tex");
}

void Painter::defineVertexStructure(VertexStructure& structure)
{
    structure.add("vertexPosition", VertexData::Float2);
    structure.add("texPosition", VertexData::Float2);
}

void Painter::setShaders(PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simple_vert");
    state.fragmentShader = kha::Shaders::fragment("simple_frag");
}

void Painter::setParameter(Graphics& g)
{
    g.setMatrix(mMvpID, GEngine::i->getMatrix());
    g.setTexture(mTextureID, GEngine::i->getTexture(textureID));
}

void Painter::write(float value)
{
    // Writes outside the locked data are dropped, including every write after destroy empties it.
    if (counter < 0 || static_cast<std::size_t>(counter) >= buffer.size())
    {
        return;
    }
    buffer[static_cast<std::size_t>(counter)] = value;
    ++counter;
}

int32_t Painter::vertexCount()
{
    // Partial vertices round down: 18 floats at 4 per vertex count as 4 vertices.
    return static_cast<int32_t>(static_cast<double>(counter) / dataPerVertex);
}

namespace
{

// The crop area's rectangle from its min to its max corner, truncated toward zero. Infinite or NaN
// coordinates (an empty clip) give NaN, which the graphics layer turns into an empty rectangle.
void applyScissor(Graphics& g, const helpers::MinMax& area)
{
    // Example: min (10.7, 5.2) and max (100.9, 50) give x 10, y 5, width 90 and height 45.
    const double x = std::trunc(static_cast<double>(area.min.x));
    const double y = std::trunc(static_cast<double>(area.min.y));
    double width = std::trunc(static_cast<double>(area.max.x)) - x;
    double height = std::trunc(static_cast<double>(area.max.y)) - y;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
    {
        width = 0;
        height = 0;
    }
    g.scissor(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0, width, height);
}

} // namespace

void Painter::render(bool clear, const helpers::MinMax* cropArea)
{
    // Nothing is drawn without written data or after destroy; in the second case the counter is
    // left as it is.
    if (counter == 0 || !vertexBuffer)
    {
        return;
    }
    kha::Canvas* canvas = GEngine::i->currentCanvas();
    if (!canvas)
    {
        // A canvas id that names no image: the batch has nowhere to go.
        counter = 0;
        return;
    }
    Graphics& g = canvas->get_g4();
    g.begin();
    if (cropArea)
    {
        applyScissor(g, *cropArea);
    }
    const int32_t vertices = vertexCount();
    // The vertex data is unlocked with the count of written vertices before the draw and is locked
    // again after it.
    vertexBuffer->unlock(vertices);
    if (clear)
    {
        g.clear(kha::Color::fromFloats(red, green, blue, alpha));
    }
    g.setVertexBuffer(vertexBuffer);
    g.setIndexBuffer(indexBuffer);
    g.setPipeline(pipeline);
    setParameter(g);
    // Unset filters fall back to point filtering without mipmaps.
    const TextureFilter::value_type textureFilter = filter.value_or(TextureFilter::value_type::PointFilter);
    g.setTextureParameters(mTextureID, TextureAddressing::Clamp, TextureAddressing::Clamp, textureFilter, textureFilter,
                           mipMapFilter.value_or(MipMapFilter::value_type::NoMipFilter));
    // At 1.5 indices per vertex, 8 vertices (two quads) draw 12 indices.
    g.drawIndexedVertices(0, static_cast<int32_t>(vertices * ratioIndexVertex));
    g.setTexture(mTextureID, nullptr);
    buffer = vertexBuffer->lock();
    if (cropArea)
    {
        g.disableScissor();
    }
    g.end();
    ++GEngine::drawCount;
    // Resetting the counter starts the next batch at the beginning of the relocked data.
    counter = 0;
}

void Painter::destroy()
{
    if (vertexBuffer)
    {
        vertexBuffer->delete_();
    }
    if (indexBuffer)
    {
        indexBuffer->delete_();
    }
    if (pipeline)
    {
        pipeline->delete_();
    }
    // Dropping the handles makes render return early from now on.
    vertexBuffer.reset();
    indexBuffer.reset();
    pipeline.reset();
    buffer = {};
    counter = 0;
}

} // namespace com::gEngine::painters
