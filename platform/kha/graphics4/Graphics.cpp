/*
 * Implements a canvas that is either a render-target image or, with a null image, the window.
 * Pipeline, buffer and texture choices are only recorded on the canvas. drawIndexedVertices
 * validates them and then restates the whole GL state, its canvas included, before drawing.
 * sCurrent marks the canvas whose begin last bound GL, and only that canvas applies its stored
 * scissor to GL. Shader constants and sampler parameters are written to GL at once.
 */
#include "kha/graphics4/Graphics.h"

#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <epoxy/gl.h>

#include <cmath>
#include <limits>

namespace kha::graphics4
{

namespace
{

GpuDevice& device()
{
    return GpuDevice::current("drawing needs a GL context");
}

// Truncates toward zero; non-finite values give nothing (callers treat it as empty).
std::optional<int32_t> toPixels(double value)
{
    if (!std::isfinite(value))
    {
        return std::nullopt;
    }
    // Half the int32 range, 1073741823, so that two clamped values can be added or subtracted
    // without overflow, as applyScissor does. A value of 1e12 becomes 1073741823.
    constexpr double kLimit = std::numeric_limits<int32_t>::max() / 2;
    return static_cast<int32_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

GLint glAddressingOf(TextureAddressing addressing)
{
    switch (addressing)
    {
    case TextureAddressing::Repeat:
        return GL_REPEAT;
    case TextureAddressing::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddressing::Clamp:
        return GL_CLAMP_TO_EDGE;
    }
    // Reached only for a value outside the enumerators.
    return GL_CLAMP_TO_EDGE;
}

// Makes the location's program current for setting the constant. GL would refuse a deleted program and leave the
// constant to whichever program is current.
void useProgramOf(ConstantLocation location)
{
    internal::GlState& state = device().glState();
    // The name and the serial must both match a live program, so a reused GL name is still
    // refused.
    if (!state.hasProgram(location.program, location.programSerial))
    {
        throw lang::Error("A shader constant of a deleted pipeline was set");
    }
    state.useProgram(location.program);
}

GLint glMinificationOf(TextureFilter filter, MipMapFilter mipmap)
{
    // Any filter other than PointFilter counts as linear.
    const bool linear = filter != TextureFilter::PointFilter;
    switch (mipmap)
    {
    case MipMapFilter::NoMipFilter:
        return linear ? GL_LINEAR : GL_NEAREST;
    case MipMapFilter::PointMipFilter:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case MipMapFilter::LinearMipFilter:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return GL_NEAREST;
}

} // namespace

// The canvas that began last, or null. Only this canvas may change GL's scissor.
Graphics* Graphics::sCurrent = nullptr;

Graphics::Graphics(Image* image) : mImage(image) {}

Graphics::~Graphics()
{
    if (sCurrent == this)
    {
        // A destroyed canvas is not left as current, so no later comparison meets its address.
        sCurrent = nullptr;
    }
}

int32_t Graphics::targetWidth() const
{
    return mImage != nullptr ? mImage->get_width() : device().drawableWidth();
}

int32_t Graphics::targetHeight() const
{
    return mImage != nullptr ? mImage->get_height() : device().drawableHeight();
}

uint32_t Graphics::targetFramebuffer() const
{
    // Framebuffer 0 is GL's default framebuffer, the window.
    return mImage != nullptr ? mImage->framebufferForDrawing() : 0;
}

void Graphics::begin()
{
    device().glState().bindFramebuffer(targetFramebuffer());
    // sCurrent is set before applyScissor, which acts only for the current canvas.
    sCurrent = this;
    device().glState().setViewport({0, 0, targetWidth(), targetHeight()});
    applyScissor();
}

// Nothing needs undoing: each draw restates the state it uses.
void Graphics::end() {}

void Graphics::clear(std::optional<Color> color, std::optional<float> depth, std::optional<int32_t> stencil)
{
    internal::GlState& state = device().glState();
    // The framebuffer is read outside the lambda, and the lambda binds it itself, so a clear works
    // even when another canvas began since.
    const uint32_t framebuffer = targetFramebuffer();
    state.besideTheDraw(
        [&]
        {
            state.bindFramebuffer(framebuffer);
            GLbitfield mask = 0;
            if (color)
            {
                // glClear obeys the write masks, so each mask is opened first. Otherwise a
                // pipeline that turned writes off would leave that buffer uncleared.
                state.setColorMask(true);
                state.setClearColor(color->get_R(), color->get_G(), color->get_B(), color->get_A());
                mask |= GL_COLOR_BUFFER_BIT;
            }
            if (depth)
            {
                state.setDepthMask(true);
                state.setClearDepth(static_cast<double>(*depth));
                mask |= GL_DEPTH_BUFFER_BIT;
            }
            if (stencil)
            {
                state.setStencilMask(0xFFu);
                state.setClearStencil(*stencil);
                mask |= GL_STENCIL_BUFFER_BIT;
            }
            // With no value given the mask is 0 and GL clears nothing.
            glClear(mask);
        });
}

void Graphics::scissor(double x, double y, double width, double height)
{
    const auto px = toPixels(x);
    const auto py = toPixels(y);
    const auto pw = toPixels(width);
    const auto ph = toPixels(height);
    internal::PixelRect rect;
    // Any non-finite value leaves the default rectangle. Negative sizes become 0, so scissor(10.7,
    // 5, -3, 20) stores {10, 5, 0, 20}.
    if (px && py && pw && ph)
    {
        rect = {*px, *py, *pw < 0 ? 0 : *pw, *ph < 0 ? 0 : *ph};
    }
    mScissor = rect;
    applyScissor();
}

void Graphics::disableScissor()
{
    mScissor.reset();
    applyScissor();
}

void Graphics::applyScissor() const
{
    // Only the canvas drawn into owns GL's scissor; the others keep theirs for their next begin.
    if (sCurrent != this)
    {
        return;
    }
    internal::GlState& state = device().glState();
    // The scissor test is enabled whenever a rectangle is stored and disabled after
    // disableScissor.
    state.setEnabled(internal::Capability::ScissorTest, mScissor.has_value());
    if (!mScissor)
    {
        return;
    }
    const internal::PixelRect& r = *mScissor;
    // Picture rows run down from the top. A render target's row 0 is the picture's top, so the rectangle is
    // used as given; the window's GL rows run up from the bottom.
    const int32_t y = mImage != nullptr ? r.y : targetHeight() - r.y - r.height;
    state.setScissor({r.x, y, r.width, r.height});
}

void Graphics::setPipeline(const std::shared_ptr<PipelineState>& pipeline)
{
    // Setters only record their object, which takes effect at the next drawIndexedVertices. The
    // shared pointer keeps it alive until then.
    mPipeline = pipeline;
}

void Graphics::setVertexBuffer(const std::shared_ptr<VertexBuffer>& buffer)
{
    mVertexBuffer = buffer;
}

void Graphics::setIndexBuffer(const std::shared_ptr<IndexBuffer>& buffer)
{
    mIndexBuffer = buffer;
}

void Graphics::setMatrix(ConstantLocation location, const math::FastMatrix4& matrix)
{
    // A name the shader lacks has location −1, so nothing is set and no program is checked.
    if (location.location < 0)
    {
        return;
    }
    // The matrix is passed column by column, which is why GL is told not to transpose it.
    const auto columns = matrix.columnMajor();
    useProgramOf(location);
    glUniformMatrix4fv(location.location, 1, GL_FALSE, columns.data());
}

void Graphics::setFloat(ConstantLocation location, float value)
{
    if (location.location >= 0)
    {
        useProgramOf(location);
        glUniform1f(location.location, value);
    }
}

void Graphics::setFloat4(ConstantLocation location, float x, float y, float z, float w)
{
    if (location.location >= 0)
    {
        useProgramOf(location);
        glUniform4f(location.location, x, y, z, w);
    }
}

void Graphics::setInt(ConstantLocation location, int32_t value)
{
    if (location.location >= 0)
    {
        useProgramOf(location);
        glUniform1i(location.location, value);
    }
}

void Graphics::setTexture(TextureUnit unit, const std::shared_ptr<Image>& texture)
{
    // Units outside what the device offers are ignored.
    if (unit.unit < 0 || unit.unit >= device().maxTextureUnits())
    {
        return;
    }
    const auto index = static_cast<size_t>(unit.unit);
    if (mTextures.size() <= index)
    {
        // mBoundUnits marks every unit ever set, even to null, so draws bind texture 0 there
        // instead of leaving an older texture.
        mTextures.resize(index + 1);
        mBoundUnits.resize(index + 1, false);
    }
    mTextures[index] = texture;
    mBoundUnits[index] = true;
}

void Graphics::setTextureParameters(TextureUnit unit, TextureAddressing uAddressing, TextureAddressing vAddressing,
                                    TextureFilter minificationFilter, TextureFilter magnificationFilter,
                                    MipMapFilter mipmapFilter)
{
    if (unit.unit < 0 || unit.unit >= device().maxTextureUnits())
    {
        return;
    }
    // The parameters go into the device's sampler for the unit rather than into this canvas. They
    // therefore hold for later draws on every canvas.
    device().glState().setSamplerParameters(
        unit.unit, device().sampler(unit.unit),
        {glAddressingOf(uAddressing), glAddressingOf(vAddressing), glMinificationOf(minificationFilter, mipmapFilter),
         magnificationFilter == TextureFilter::PointFilter ? GL_NEAREST : GL_LINEAR});
}

bool Graphics::haveStorage(const std::shared_ptr<VertexBuffer>& vertices, const std::shared_ptr<IndexBuffer>& indices)
{
    // A zero GL name means the buffer has no GPU storage.
    return vertices && vertices->vertexArray() != 0 && indices && indices->buffer() != 0;
}

void Graphics::drawIndexedVertices(int32_t start, int32_t count)
{
    if (!mPipeline || !mPipeline->isCompiled() || !haveStorage(mVertexBuffer, mIndexBuffer))
    {
        throw lang::Error("drawIndexedVertices needs a compiled pipeline, a vertex buffer and an index buffer");
    }
    // Only the first entry of the input layout is compared with the vertex buffer.
    if (!mPipeline->inputLayout.empty() && !(mPipeline->inputLayout.front() == mVertexBuffer->structure()))
    {
        throw lang::Error("The vertex buffer's structure differs from the pipeline's input layout");
    }
    if (count < 0)
    {
        // A negative count means up to the end: start 6 on 12 indices draws 6.
        count = mIndexBuffer->count() - start;
    }
    // For example, start 10 with count 4 on 12 indices is refused, as 4 > 12 − 10.
    if (start < 0 || count < 0 || start > mIndexBuffer->count() || count > mIndexBuffer->count() - start)
    {
        throw lang::Error(
            lang::cat("Drawing ", count, " indices from ", start, " of an index buffer of ", mIndexBuffer->count()));
    }
    // The largest index must name an existing vertex. This is checked only when something is
    // drawn.
    if (count > 0 && mIndexBuffer->maxIndex() >= static_cast<uint32_t>(mVertexBuffer->count()))
    {
        throw lang::Error(lang::cat("Index ", mIndexBuffer->maxIndex(), " is beyond the vertex buffer's ",
                                    mVertexBuffer->count(), " vertices"));
    }
    // 2D drawing on any canvas shares the GL state, so the draw restates everything it relies on (the state
    // leaves out what GL holds already), its canvas too: another canvas may have begun since, or this target
    // been unloaded.
    begin();
    mPipeline->apply();
    for (size_t unit = 0; unit < mBoundUnits.size(); ++unit)
    {
        // Units never set are left as GL has them.
        if (mBoundUnits[unit])
        {
            const auto& texture = mTextures[unit];
            device().bindTexture(static_cast<int32_t>(unit), texture ? texture->textureForSampling() : 0);
        }
    }
    internal::GlState& state = device().glState();
    state.bindVertexArray(mVertexBuffer->vertexArray());
    state.bindElementBuffer(mIndexBuffer->glBuffer());
    // The offset is in bytes: start 6 begins 24 bytes into the 32-bit indices.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * sizeof(uint32_t)));
}

} // namespace kha::graphics4
