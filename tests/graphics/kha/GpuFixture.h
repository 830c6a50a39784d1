/*
 * Shared helpers for GPU pixel tests: GLSL 330 sources for a textured and a coloured quad,
 * projections from picture pixels to clip space, and a Drawer that draws one quad onto any canvas.
 * The Drawer calls kit::headlessGpu() first, then fixes vertex layouts whose attribute names match
 * the shader inputs. It owns one four-vertex buffer per kind and a shared six-index buffer. Each
 * draw writes vertices, compiles a fresh pipeline with the requested blend, and brackets all its
 * state in its own begin and end on the canvas's g4.
 */
#pragma once

#include "kha/Canvas.h"
#include "kha/Image.h"
#include "kha/graphics4/Graphics.h"
#include "kha/graphics4/IndexBuffer.h"
#include "kha/graphics4/PipelineState.h"
#include "kha/graphics4/VertexBuffer.h"
#include "kha/math/FastMatrix4.h"
#include "kit/HeadlessGpu.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace fixture
{

using namespace kha::graphics4;
using kha::math::FastMatrix4;

// Shader inputs are declared in the opposite order of the vertex structures below: they bind by name.
inline const char* const kTexturedVertex = R"(#version 330 core
uniform mat4 projectionMatrix;
in vec2 texPosition;
in vec2 vertexPosition;
out vec2 uv;
void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    uv = texPosition;
}
)";

inline const char* const kTexturedFragment = R"(#version 330 core
uniform sampler2D tex;
in vec2 uv;
out vec4 fragColor;
void main()
{
    fragColor = texture(tex, uv);
}
)";

// Position has three floats, so the z written by writeColoredQuad reaches the clip position and
// can be depth tested.
inline const char* const kColoredVertex = R"(#version 330 core
uniform mat4 projectionMatrix;
in vec4 vertexColor;
in vec3 vertexPosition;
out vec4 color;
void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    color = vertexColor;
}
)";

// colorMul scales every channel of the vertex colour, alpha included.
inline const char* const kColoredFragment = R"(#version 330 core
uniform vec4 colorMul;
in vec4 color;
out vec4 fragColor;
void main()
{
    fragColor = color * colorMul;
}
)";

// Picture pixels (y down) to clip space: the engine's plain and y-mirrored projections.
inline FastMatrix4 plainProjection(float w, float h)
{
    // For w = 8, x 0 maps to −1 and x 8 to 1. y 0 maps to 1 and y = h to −1, so picture row 0 sits
    // at the top of clip space.
    return {2 / w, 0, 0, -1, 0, -2 / h, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline FastMatrix4 mirroredProjection(float w, float h)
{
    // Same x mapping, but y 0 maps to −1 and y = h to 1. projectionFor picks this one when the
    // canvas's g4 reports inverted y for render targets.
    return {2 / w, 0, 0, -1, 0, 2 / h, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The projection a painter gets for a canvas, chosen as the engine chooses it.
inline FastMatrix4 projectionFor(kha::Canvas& canvas)
{
    const auto w = static_cast<float>(canvas.get_width());
    const auto h = static_cast<float>(canvas.get_height());
    return canvas.get_g4().renderTargetsInvertedY() ? mirroredProjection(w, h) : plainProjection(w, h);
}

struct Quad
{
    float x, y, width, height;
};

// The defaults, one for the source and zero for the destination, overwrite the target with the
// drawn colour, that is, no blending.
struct Blend
{
    BlendingFactor source = BlendingFactor::BlendOne;
    BlendingFactor destination = BlendingFactor::BlendZero;
    BlendingFactor alphaSource = BlendingFactor::BlendOne;
    BlendingFactor alphaDestination = BlendingFactor::BlendZero;
};

// Pipelines and buffers for drawing one quad, textured or coloured, with the engine's index pattern.
class Drawer
{
public:
    Drawer()
    {
        kit::headlessGpu();
        mTexturedStructure.add("vertexPosition", VertexData::Float2);
        mTexturedStructure.add("texPosition", VertexData::Float2);
        mColoredStructure.add("vertexPosition", VertexData::Float3);
        mColoredStructure.add("vertexColor", VertexData::Float4);
        mTexturedVertices = std::make_shared<VertexBuffer>(4, mTexturedStructure, Usage::DynamicUsage);
        mColoredVertices = std::make_shared<VertexBuffer>(4, mColoredStructure, Usage::DynamicUsage);
        // The six indices draw the four corners as two triangles, 0‑1‑2 and 1‑2‑3, which share the
        // top-right to bottom-left diagonal.
        mIndices = std::make_shared<IndexBuffer>(6, Usage::StaticUsage);
        const uint32_t pattern[6] = {0, 1, 2, 1, 2, 3};
        std::copy(std::begin(pattern), std::end(pattern), mIndices->lock().begin());
        mIndices->unlock();
    }

    // Builds and compiles a new pipeline on every call, so each draw gets exactly the blend it
    // passes. The textured flag picks the layout and both shaders together.
    std::shared_ptr<PipelineState> pipeline(bool textured, const Blend& blend = {})
    {
        auto p = std::make_shared<PipelineState>();
        p->inputLayout = {textured ? mTexturedStructure : mColoredStructure};
        p->vertexShader = std::make_shared<VertexShader>(textured ? kTexturedVertex : kColoredVertex, "test_vert");
        p->fragmentShader =
            std::make_shared<FragmentShader>(textured ? kTexturedFragment : kColoredFragment, "test_frag");
        p->blendSource = blend.source;
        p->blendDestination = blend.destination;
        p->alphaBlendSource = blend.alphaSource;
        p->alphaBlendDestination = blend.alphaDestination;
        p->compile();
        return p;
    }

    // Corners top-left, top-right, bottom-left, bottom-right with v = 0 at the top unless flipped.
    void textured(kha::Canvas& canvas, const std::shared_ptr<kha::Image>& texture, const FastMatrix4& projection,
                  Quad q, bool flipV = false, const Blend& blend = {},
                  TextureFilter filter = TextureFilter::PointFilter)
    {
        const float top = flipV ? 1.0f : 0.0f;
        const float bottom = 1.0f - top;
        // Four vertices of x, y, u, v in mTexturedStructure's order. For example, Quad {0, 0, 8,
        // 8} unflipped gives (0,0,0,0), (8,0,1,0), (0,8,0,1) and (8,8,1,1).
        const float data[16] = {q.x,
                                q.y,
                                0,
                                top,
                                q.x + q.width,
                                q.y,
                                1,
                                top,
                                q.x,
                                q.y + q.height,
                                0,
                                bottom,
                                q.x + q.width,
                                q.y + q.height,
                                1,
                                bottom};
        auto locked = mTexturedVertices->lock();
        std::copy(std::begin(data), std::end(data), locked.begin());
        mTexturedVertices->unlock();
        auto p = pipeline(true, blend);
        Graphics& g = canvas.get_g4();
        g.begin();
        g.setIndexBuffer(mIndices);
        g.setVertexBuffer(mTexturedVertices);
        g.setPipeline(p);
        g.setMatrix(p->getConstantLocation("projectionMatrix"), projection);
        g.setTexture(p->getTextureUnit("tex"), texture);
        // Clamp keeps edge samples from wrapping to the far side; point filtering, the default,
        // returns texel values unmixed.
        g.setTextureParameters(p->getTextureUnit("tex"), TextureAddressing::Clamp, TextureAddressing::Clamp, filter,
                               filter, MipMapFilter::NoMipFilter);
        g.drawIndexedVertices();
        g.setTexture(p->getTextureUnit("tex"), nullptr);
        g.end();
    }

    void colored(kha::Canvas& canvas, const FastMatrix4& projection, Quad q, std::array<float, 4> rgba,
                 const Blend& blend = {}, std::array<float, 4> colorMul = {1, 1, 1, 1})
    {
        writeColoredQuad(q, rgba);
        coloredBuffers(canvas, projection, mColoredVertices, mIndices, 0, -1, blend, colorMul);
    }

    // The quad's corners, top-left, top-right, bottom-left, bottom-right, at clip depth z in the coloured vertices.
    void writeColoredQuad(Quad q, std::array<float, 4> rgba, float z = 0)
    {
        // Each vertex is seven floats, x, y, z then r, g, b, a, matching Float3 plus Float4.
        // Vertex k starts at float k × 7, so the bottom-right corner starts at 21.
        auto locked = mColoredVertices->lock();
        const float corners[4][2] = {
            {q.x, q.y}, {q.x + q.width, q.y}, {q.x, q.y + q.height}, {q.x + q.width, q.y + q.height}};
        for (size_t k = 0; k < 4; ++k)
        {
            const float vertex[7] = {corners[k][0], corners[k][1], z, rgba[0], rgba[1], rgba[2], rgba[3]};
            std::copy(std::begin(vertex), std::end(vertex), locked.begin() + static_cast<std::ptrdiff_t>(k * 7));
        }
        mColoredVertices->unlock();
    }

    // Lets a test draw from its own vertex and index buffers with a fresh coloured pipeline. start
    // and count go to drawIndexedVertices unchanged.
    void coloredBuffers(kha::Canvas& canvas, const FastMatrix4& projection,
                        const std::shared_ptr<VertexBuffer>& vertices, const std::shared_ptr<IndexBuffer>& indices,
                        int32_t start, int32_t count, const Blend& blend = {},
                        std::array<float, 4> colorMul = {1, 1, 1, 1})
    {
        drawWith(pipeline(false, blend), canvas, projection, vertices, indices, start, count, colorMul);
    }

    // One draw of coloured vertices in the order of a painter: buffers, pipeline, constants, draw.
    void drawWith(const std::shared_ptr<PipelineState>& p, kha::Canvas& canvas, const FastMatrix4& projection,
                  const std::shared_ptr<VertexBuffer>& vertices, const std::shared_ptr<IndexBuffer>& indices,
                  int32_t start = 0, int32_t count = -1, std::array<float, 4> colorMul = {1, 1, 1, 1})
    {
        Graphics& g = canvas.get_g4();
        g.begin();
        g.setIndexBuffer(indices);
        g.setVertexBuffer(vertices);
        g.setPipeline(p);
        g.setMatrix(p->getConstantLocation("projectionMatrix"), projection);
        // Set on every draw because the coloured fragment shader multiplies by it. In GL an unset
        // uniform reads as zero and would give transparent black.
        g.setFloat4(p->getConstantLocation("colorMul"), colorMul[0], colorMul[1], colorMul[2], colorMul[3]);
        g.drawIndexedVertices(start, count);
        g.end();
    }

    // Public so a test can write vertices and reuse the buffers with its own pipeline, as
    // drawAtDepth does.
    VertexStructure mTexturedStructure;
    VertexStructure mColoredStructure;
    std::shared_ptr<VertexBuffer> mTexturedVertices;
    std::shared_ptr<VertexBuffer> mColoredVertices;
    std::shared_ptr<IndexBuffer> mIndices;
};

inline void clear(kha::Canvas& canvas, kha::Color color)
{
    canvas.get_g4().begin();
    canvas.get_g4().clear(color);
    canvas.get_g4().end();
}

// Reads back the whole image and picks (x, y) with the image's width as the row length, so each
// probe costs a full read.
inline kit::Rgba probe(kha::Image& image, int x, int y)
{
    return kit::pixelAt(image.readPixels(), image.get_width(), x, y);
}

} // namespace fixture
