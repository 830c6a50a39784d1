/*
 * Turns 2D shapes, images and text into triangles of pixel-space vertices on a graphics4 canvas.
 * Every draw goes through drawTriangles. It transforms the points by the top of the transformation
 * stack, writes them with the current colour into a shared dynamic vertex buffer, and draws them
 * with one of three pipelines under a pixel-to-clip projection. The buffers and pipelines live in
 * one static Resources, which is rebuilt whenever the current GL context changes.
 */
#include "kha/graphics2/Graphics.h"

#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/Kravur.h"
#include "kha/Shaders.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "lang/Error.h"

#include <cassert>

namespace kha::graphics2
{

using namespace kha::graphics4;

namespace
{

// Position (3 floats), texture coordinate (2) and colour (4), the layout of the painter_ shaders' inputs.
constexpr int32_t kFloatsPerVertex = 9;

// A compiled pipeline together with the two shader inputs every 2D draw sets: the projection
// matrix and the texture unit.
struct Pipeline
{
    std::shared_ptr<PipelineState> state;
    ConstantLocation projection;
    TextureUnit tex;
};

// GL objects shared by every 2D graphics of one context; rebuilt when the context changes.
struct Resources
{
    // The contextId the objects were made in; 0 means none have been made yet.
    uint64_t context = 0;
    VertexStructure structure;
    Pipeline colored;
    Pipeline image;
    Pipeline text;
    std::shared_ptr<VertexBuffer> vertices;
    std::shared_ptr<IndexBuffer> indices;
};

// colourSource: how the shader's colour meets the canvas: by its alpha (shapes and text) or premultiplied
// (images, whose shader already scales the colour by the alpha).
Pipeline makePipeline(const VertexStructure& structure, const std::string& shader, BlendingFactor colourSource)
{
    Pipeline pipeline;
    pipeline.state = std::make_shared<PipelineState>();
    pipeline.state->inputLayout = {structure};
    pipeline.state->vertexShader = Shaders::vertex(shader + "_vert");
    pipeline.state->fragmentShader = Shaders::fragment(shader + "_frag");
    pipeline.state->blendSource = colourSource;
    pipeline.state->blendDestination = BlendingFactor::InverseSourceAlpha;
    // Alpha is combined as one plus the canvas's alpha times one minus the source alpha, so
    // coverage accumulates over what is already drawn.
    pipeline.state->alphaBlendSource = BlendingFactor::BlendOne;
    pipeline.state->alphaBlendDestination = BlendingFactor::InverseSourceAlpha;
    pipeline.state->compile();
    pipeline.projection = pipeline.state->getConstantLocation("projectionMatrix");
    pipeline.tex = pipeline.state->getTextureUnit("tex");
    return pipeline;
}

Resources& resources()
{
    static Resources shared;
    // Throws through GpuDevice::current when no context is current.
    const uint64_t context = GpuDevice::current("drawing needs a GL context").contextId();
    if (shared.context != context)
    {
        // The old objects are dropped before new ones are made. context is written last, so a
        // failed build is attempted again on the next call.
        shared = Resources{};
        shared.structure.add("vertexPosition", VertexData::Float3);
        shared.structure.add("texPosition", VertexData::Float2);
        shared.structure.add("vertexColor", VertexData::Float4);
        shared.colored = makePipeline(shared.structure, "painter_colored", BlendingFactor::SourceAlpha);
        shared.image = makePipeline(shared.structure, "painter_image", BlendingFactor::BlendOne);
        shared.text = makePipeline(shared.structure, "painter_text", BlendingFactor::SourceAlpha);
        shared.context = context;
    }
    return shared;
}

// Room for at least count vertices, indexed 0, 1, 2, ... in order.
void reserve(Resources& shared, int32_t count)
{
    // The buffer only grows, so a smaller draw reuses the larger buffer.
    if (shared.vertices && shared.vertices->count() >= count)
    {
        return;
    }
    // Capacity is the first power of two from 256 that holds count. For example, 300 vertices give
    // 512.
    int32_t capacity = 256;
    while (capacity < count)
    {
        capacity *= 2;
    }
    shared.vertices = std::make_shared<VertexBuffer>(capacity, shared.structure, Usage::DynamicUsage);
    // The indices are the identity 0, 1, 2, and so on. They are written once here, so drawing
    // count indices from 0 draws the first count vertices in order.
    shared.indices = std::make_shared<IndexBuffer>(capacity, Usage::StaticUsage);
    auto indices = shared.indices->lock();
    for (size_t k = 0; k < indices.size(); ++k)
    {
        indices[k] = static_cast<uint32_t>(k);
    }
    shared.indices->unlock();
}

} // namespace

Graphics::Graphics(graphics4::Graphics& g4) : mG4(g4) {}

Graphics::~Graphics() = default;

void Graphics::begin(bool clear, std::optional<Color> clearColor)
{
    // Binds the canvas before any clear, so the clear reaches this target.
    mG4.begin();
    if (clear)
    {
        mG4.clear(clearColor.value_or(Color(Color::Black)));
    }
}

void Graphics::end()
{
    mG4.end();
}

void Graphics::pushTransformation(const math::FastMatrix3& matrix)
{
    mTransformations.push_back(matrix);
}

void Graphics::popTransformation()
{
    // The bottom entry stays: the stack is never empty.
    if (mTransformations.size() > 1)
    {
        mTransformations.pop_back();
    }
}

math::FastMatrix4 Graphics::projection() const
{
    // The target's size in pixels: the image's size or the window's drawable.
    const float w = static_cast<float>(mG4.targetWidth());
    const float h = static_cast<float>(mG4.targetHeight());
    // Pixel (0, 0) is the window's top-left corner; on a render target it is texel row 0, the picture's top.
    const float ySign = mG4.isWindow() ? -1.0f : 1.0f;
    // Read as rows, x maps to 2x/w − 1. For an 800-wide target, x 0 gives −1, 400 gives 0 and 800
    // gives 1. y maps to ySign·2y/h − ySign, so on the window y 0 gives +1, the top of clip space.
    return {2 / w, 0, 0, -1, 0, ySign * 2 / h, 0, -ySign, 0, 0, 1, 0, 0, 0, 0, 1};
}

void Graphics::fillRect(float x, float y, float width, float height)
{
    // Two triangles that share the (x+width, y) and (x, y+height) corners. The texture coordinates
    // are unused by the coloured shader.
    drawTriangles({{x, y, 0, 0},
                   {x + width, y, 0, 0},
                   {x, y + height, 0, 0},
                   {x + width, y, 0, 0},
                   {x, y + height, 0, 0},
                   {x + width, y + height, 0, 0}},
                  Kind::Colored, nullptr);
}

void Graphics::fillTriangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    drawTriangles({{x1, y1, 0, 0}, {x2, y2, 0, 0}, {x3, y3, 0, 0}}, Kind::Colored, nullptr);
}

void Graphics::drawImage(const std::shared_ptr<Image>& image, float x, float y)
{
    if (!image)
    {
        return;
    }
    // The texture coordinates run from 0 at the top-left to 1 at the bottom-right, so the whole
    // image is drawn once.
    const float right = x + static_cast<float>(image->get_width());
    const float bottom = y + static_cast<float>(image->get_height());
    drawTriangles(
        {{x, y, 0, 0}, {right, y, 1, 0}, {x, bottom, 0, 1}, {right, y, 1, 0}, {x, bottom, 0, 1}, {right, bottom, 1, 1}},
        Kind::Image, image);
}

void Graphics::drawString(const std::string& text, float x, float y)
{
    if (!mFont)
    {
        return;
    }
    const Kravur::Atlas& atlas = mFont->atlas(mFontSize);
    std::vector<Vertex> vertices;
    float penX = x;
    // Glyph offsets are relative to the baseline, so moving down by the ascent puts the top of the
    // first line at y.
    float baseline = y + atlas.ascent;
    for (uint32_t code : Kravur::decodeUtf8(text))
    {
        if (code == '\n')
        {
            penX = x;
            baseline += atlas.lineHeight;
            continue;
        }
        auto found = atlas.glyphs.find(code);
        if (found == atlas.glyphs.end())
        {
            // An unknown code point is drawn as a space. When the atlas has no space either, the
            // character is skipped without moving the pen.
            found = atlas.glyphs.find(' ');
        }
        if (found == atlas.glyphs.end())
        {
            continue;
        }
        const Kravur::Glyph& g = found->second;
        // Glyphs with no area, such as a space, add no triangles but still advance the pen.
        if (g.width > 0 && g.height > 0)
        {
            const float left = penX + g.xOffset;
            const float top = baseline + g.yOffset;
            const float right = left + g.width;
            const float bottom = top + g.height;
            vertices.insert(vertices.end(), {{left, top, g.u0, g.v0},
                                             {right, top, g.u1, g.v0},
                                             {left, bottom, g.u0, g.v1},
                                             {right, top, g.u1, g.v0},
                                             {left, bottom, g.u0, g.v1},
                                             {right, bottom, g.u1, g.v1}});
        }
        penX += g.advance;
    }
    // All glyphs go in one draw with the atlas texture. Text with nothing visible returns early
    // inside drawTriangles.
    drawTriangles(vertices, Kind::Text, atlas.texture);
}

void Graphics::scissor(double x, double y, double width, double height)
{
    mG4.scissor(x, y, width, height);
}

void Graphics::disableScissor()
{
    mG4.disableScissor();
}

void Graphics::drawTriangles(const std::vector<Vertex>& vertices, Kind kind, const std::shared_ptr<Image>& texture)
{
    if (vertices.empty())
    {
        return;
    }
    // The shared resources are looked up at each draw, so a context change since the last draw
    // rebuilds them first.
    Resources& shared = resources();
    const auto count = static_cast<int32_t>(vertices.size());
    reserve(shared, count);
    const math::FastMatrix3& transform = mTransformations.back();
    // Only the first count vertices are locked and uploaded. Vertices left over from larger
    // earlier draws stay in the buffer but are not drawn.
    auto data = shared.vertices->lock(0, count);
    for (size_t k = 0; k < vertices.size(); ++k)
    {
        const math::FastVector2 p = transform.multvec({vertices[k].x, vertices[k].y});
        const float vertex[kFloatsPerVertex] = {
            p.x, p.y, 0, vertices[k].u, vertices[k].v, mColor.get_R(), mColor.get_G(), mColor.get_B(), mColor.get_A()};
        std::copy(std::begin(vertex), std::end(vertex),
                  data.begin() + static_cast<std::ptrdiff_t>(k * kFloatsPerVertex));
    }
    shared.vertices->unlock(count);

    const Pipeline& pipeline = kind == Kind::Colored ? shared.colored
                               : kind == Kind::Image ? shared.image
                                                     : shared.text;
    mG4.setPipeline(pipeline.state);
    mG4.setVertexBuffer(shared.vertices);
    mG4.setIndexBuffer(shared.indices);
    // The projection is recomputed at each draw from the target's current size.
    mG4.setMatrix(pipeline.projection, projection());
    if (texture)
    {
        mG4.setTexture(pipeline.tex, texture);
        mG4.setTextureParameters(pipeline.tex, TextureAddressing::Clamp, TextureAddressing::Clamp,
                                 TextureFilter::LinearFilter, TextureFilter::LinearFilter, MipMapFilter::NoMipFilter);
    }
    mG4.drawIndexedVertices(0, count);
    if (texture)
    {
        // Clearing the unit drops the canvas's reference to the image. Later draws on that canvas
        // then bind no texture on that unit.
        mG4.setTexture(pipeline.tex, nullptr);
    }
}

} // namespace kha::graphics2
