/*
 * Draws one mesh through the engine's graphics pipeline. create constructs the painter and then
 * calls init, which gets shaders and constant locations from the virtual setPrograms and
 * getConstantLocation, so a subclass can supply its own. setRenderInfo records a matrix and
 * buffers and counts the call. render uses that count, binds the buffers, pipeline and matrix,
 * draws, and adds to the engine's draw count.
 */
#include "extraSwf/display/SwfPainter.h"

#include "com/gEngine/GEngine.h"
#include "com/helpers/MinMax.h"
#include "kha/Canvas.h"
#include "kha/Shaders.h"
#include "kha/graphics4/VertexStructure.h"

#include <cmath>

namespace extraSwf::display
{

namespace
{

// The crop rectangle from its min corner, width and height being max minus min; a non-finite area draws
// nothing.
void applyScissor(kha::graphics4::Graphics& g, const com::helpers::MinMax& area)
{
    // Each corner is truncated before subtracting: min (1.7, 2.2) and max (10.9, 5.8) give a
    // rectangle at (1, 2), 9 wide and 3 high.
    const double x = std::trunc(static_cast<double>(area.min.x));
    const double y = std::trunc(static_cast<double>(area.min.y));
    const double width = std::trunc(static_cast<double>(area.max.x)) - x;
    const double height = std::trunc(static_cast<double>(area.max.y)) - y;
    // A NaN or infinite value sets a zero-size scissor, so the draw passes no pixels.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
    {
        g.scissor(0, 0, 0, 0);
        return;
    }
    g.scissor(x, y, width, height);
}

} // namespace

std::shared_ptr<SwfPainter> SwfPainter::create(const com::gEngine::display::Blend& blend)
{
    auto painter = std::make_shared<SwfPainter>(blend);
    // init runs only after construction has finished, so the virtual calls inside it reach a
    // subclass's overrides; until init has run the pipeline is uncompiled and mMvpID unset.
    painter->init();
    return painter;
}

SwfPainter::SwfPainter(const com::gEngine::display::Blend& blend_)
    : pipeline(std::make_shared<kha::graphics4::PipelineState>()), blend(blend_)
{
}

void SwfPainter::init()
{
    setPrograms(*pipeline);
    kha::graphics4::VertexStructure structure;
    structure.add("vertexPosition", kha::graphics4::VertexData::Float3);
    structure.add("vertexColor", kha::graphics4::VertexData::Float4);
    pipeline->inputLayout = {structure};
    using kha::graphics4::BlendingFactor;
    // Absent factors default to one and zero, so the source replaces the destination without
    // blending.
    pipeline->blendSource = blend.blendSource.value_or(BlendingFactor::BlendOne);
    pipeline->blendDestination = blend.blendDestination.value_or(BlendingFactor::BlendZero);
    pipeline->alphaBlendSource = blend.alphaBlendSource.value_or(BlendingFactor::BlendOne);
    pipeline->alphaBlendDestination = blend.alphaBlendDestination.value_or(BlendingFactor::BlendZero);
    pipeline->compile();
    getConstantLocation(*pipeline);
}

void SwfPainter::setPrograms(kha::graphics4::PipelineState& state)
{
    state.vertexShader = kha::Shaders::vertex("simpleTri_vert");
    state.fragmentShader = kha::Shaders::fragment("simpleTri_frag");
}

void SwfPainter::getConstantLocation(kha::graphics4::PipelineState& state)
{
    mMvpID = state.getConstantLocation("projectionMatrix");
}

void SwfPainter::setParameters(kha::graphics4::Graphics& g)
{
    // The engine's current matrix multiplied by the object matrix from the last setRenderInfo.
    g.setMatrix(mMvpID, com::gEngine::GEngine::i->getMatrix().multmat(matrix));
}

void SwfPainter::setRenderInfo(const kha::math::FastMatrix4& matrix_,
                               std::shared_ptr<kha::graphics4::VertexBuffer> vertices,
                               std::shared_ptr<kha::graphics4::IndexBuffer> indices)
{
    matrix = matrix_;
    vertexBuffer = std::move(vertices);
    indexBuffer = std::move(indices);
    // render resets counter, so two calls before one render draw only the last mesh, once.
    ++counter;
}

void SwfPainter::render(bool, const com::helpers::MinMax* cropArea)
{
    if (counter == 0)
    {
        return;
    }
    // Reset before the storage check, so a released mesh is dropped rather than tried again at the
    // next render.
    counter = 0;
    // A mesh of a movie unloaded while the frame draws has lost its storage: nothing to draw.
    if (!kha::graphics4::Graphics::haveStorage(vertexBuffer, indexBuffer))
    {
        return;
    }
    kha::graphics4::Graphics& g = com::gEngine::GEngine::i->currentCanvas()->get_g4();
    g.begin();
    if (cropArea)
    {
        applyScissor(g, *cropArea);
    }
    g.setIndexBuffer(indexBuffer);
    g.setVertexBuffer(vertexBuffer);
    g.setPipeline(pipeline);
    setParameters(g);
    g.drawIndexedVertices();
    if (cropArea)
    {
        // Turned off before end so the crop does not carry over to later draws on this canvas.
        g.disableScissor();
    }
    g.end();
    ++com::gEngine::GEngine::drawCount;
}

} // namespace extraSwf::display
