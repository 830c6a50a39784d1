#include "kha/internal/GlState.h"

#include "kha/Image.h"
#include "kha/graphics4/Graphics.h"

#include "graphics/kha/GpuFixture.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>

// These tests run with Mesa's force_gl_names_reuse (set by CMake), which makes the driver hand a freed name out
// again to the next object of its kind, as other drivers do. The record of the GL state must never take the new
// object for the old one. Each test first checks that the name really came back.

using namespace fixture;
using kha::Color;
using kha::Image;
using kit::kBlack;
using kit::kBlue;
using kit::kWhite;

namespace
{

constexpr const char* kReuse = "the driver does not hand freed names out again: is force_gl_names_reuse set?";

// Index buffers of the 8 by 4 target's left quad (vertices 0 to 3) or right quad (4 to 7).
std::shared_ptr<IndexBuffer> quadIndices(bool right)
{
    auto indices = std::make_shared<IndexBuffer>(6, Usage::StaticUsage);
    const uint32_t first = right ? 4 : 0;
    const uint32_t pattern[6] = {first, first + 1, first + 2, first + 1, first + 2, first + 3};
    std::copy(std::begin(pattern), std::end(pattern), indices->lock().begin());
    indices->unlock();
    return indices;
}

// White quads over the left and right halves of an 8 by 4 target.
std::shared_ptr<VertexBuffer> halves(const VertexStructure& structure)
{
    auto vertices = std::make_shared<VertexBuffer>(8, structure, Usage::StaticUsage);
    auto data = vertices->lock();
    for (int q = 0; q < 2; ++q)
    {
        const float x = static_cast<float>(q * 4);
        const float corners[4][2] = {{x, 0}, {x + 4, 0}, {x, 4}, {x + 4, 4}};
        for (int k = 0; k < 4; ++k)
        {
            const float v[7] = {corners[k][0], corners[k][1], 0, 1, 1, 1, 1};
            std::copy(std::begin(v), std::end(v), data.begin() + (q * 4 + k) * 7);
        }
    }
    vertices->unlock();
    return vertices;
}

} // namespace

// Deleted buffers and textures give their names to the next ones made: each draw reads the objects
// it was given, not those that held the names before.
TEST(GlState, ObjectsThatGetAFreedNameAreBoundAsNewOnes)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 4);
    const FastMatrix4 projection = projectionFor(*target);
    {
        SCOPED_TRACE("an index buffer deleted after a draw, its name taken by the next");
        auto vertices = halves(drawer.mColoredStructure);
        auto left = quadIndices(false);
        drawer.coloredBuffers(*target, projection, vertices, left, 0, -1);
        const uint32_t name = left->buffer();
        left->delete_();
        auto right = quadIndices(true);
        ASSERT_EQ(right->buffer(), name) << kReuse;
        clear(*target, Color::Black);
        drawer.coloredBuffers(*target, projection, vertices, right, 0, -1);
        EXPECT_EQ(probe(*target, 1, 1), kBlack);
        EXPECT_EQ(probe(*target, 6, 1), kWhite);
    }
    {
        SCOPED_TRACE("a texture unloaded after a draw, its name taken by the next");
        auto red = Image::fromBytes(kit::bytesOf({kit::kRed}), 1, 1);
        drawer.textured(*target, red, projection, {0, 0, 8, 4});
        const uint32_t name = red->textureForSampling();
        red->unload();
        auto blue = Image::fromBytes(kit::bytesOf({kBlue}), 1, 1);
        ASSERT_EQ(blue->textureForSampling(), name) << kReuse;
        drawer.textured(*target, blue, projection, {0, 0, 8, 4});
        EXPECT_EQ(probe(*target, 3, 2), kBlue);
    }
}

// A location kept past its pipeline's delete_ names a program GL has freed: setting it is refused with a clear
// error, and the pipeline that gets the name back draws with its own program.
TEST(GlState, AProgramGlFreedIsNeverTakenForTheCurrentOne)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(4, 4);
    auto deleted = drawer.pipeline(false);
    const ConstantLocation kept = deleted->getConstantLocation("colorMul");
    const uint32_t name = deleted->program();
    deleted->delete_();
    // Made current by its compile, the next pipeline's program lets GL free the deleted one. It draws another
    // colour: its texture, which is none here.
    auto next = drawer.pipeline(true);
    Graphics& g = target->get_g4();
    g.begin();
    EXPECT_EQ(kit::errorOf([&] { g.setFloat4(kept, 1, 1, 1, 1); }), "A shader constant of a deleted pipeline was set");
    g.end();

    // Of the deleted pipeline's shaders, so that no new shader takes the freed name first.
    auto reused = std::make_shared<PipelineState>();
    reused->inputLayout = deleted->inputLayout;
    reused->vertexShader = deleted->vertexShader;
    reused->fragmentShader = deleted->fragmentShader;
    reused->compile();
    ASSERT_EQ(reused->program(), name) << kReuse;
    clear(*target, Color::Black);
    drawer.writeColoredQuad({0, 0, 4, 4}, {0, 0, 1, 1});
    drawer.drawWith(reused, *target, projectionFor(*target), drawer.mColoredVertices, drawer.mIndices);
    EXPECT_EQ(probe(*target, 2, 2), kBlue);
}
