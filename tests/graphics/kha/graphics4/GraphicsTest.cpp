/*
 * Tests the graphics4 layer on a GL context. It draws through the fixture's Drawer, which puts
 * coloured or textured quads and indexed buffers into a canvas, and reads single pixels back with
 * probe and windowPixel. The cases cover how render targets and the window are oriented, scissor
 * and clear, blending and shader constants, texture filtering and multisample resolve, index
 * ranges and misuse errors, and when buffers keep a CPU copy. They also check how the layer tracks
 * GL state and keeps each canvas's draws apart. Wherever Y direction matters, render targets and
 * the window are checked alike.
 */
#include "kha/graphics4/Graphics.h"

#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "lang/Error.h"

#include "graphics/kha/GpuFixture.h"
#include "kit/Errors.h"
#include "kit/RedundantGlCalls.h"

#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace fixture;
using kha::Color;
using kha::Image;
using kit::kBlack;
using kit::kBlue;
using kit::kGreen;
using kit::kRed;
using kit::kWhite;
using kit::Rgba;

namespace
{

// A 4 by 4 picture whose top row is red and the rest blue.
std::shared_ptr<Image> redTopPicture()
{
    // Rows are stored top first, so the first four of the sixteen pixels form the top row.
    std::vector<Rgba> pixels(16, kBlue);
    std::fill_n(pixels.begin(), 4, kRed);
    return Image::fromBytes(kit::bytesOf(pixels), 4, 4);
}

Rgba windowPixel(int x, int y)
{
    // Reads a 1 by 1 area and takes its only pixel; the tests below treat y 0 as the window's top.
    return kit::pixelAt(kha::GpuDevice::i->readWindowPixels(x, y, 1, 1), 1, 0, 0);
}

} // namespace

TEST(Graphics4, RenderTargetsAndTheWindowReportInvertedY)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    kha::Framebuffer framebuffer;
    EXPECT_TRUE(target->get_g4().renderTargetsInvertedY());
    EXPECT_TRUE(framebuffer.get_g4().renderTargetsInvertedY());
}

// The engine's chain: a loaded picture into a render target, that target into another, the last one copied
// to the window with v exchanged when inverted. The top stays on top at every step.
TEST(Graphics4, TexturedQuadLandsUprightThroughTargetsAndTheWindow)
{
    Drawer drawer;
    auto picture = redTopPicture();
    auto first = Image::createRenderTarget(16, 16);
    auto second = Image::createRenderTarget(16, 16);
    kha::Framebuffer window;

    // The 4 by 4 picture stretched over 16 by 16 covers four pixels per texel, so rows 0 to 3 are
    // red and rows 4 and below are blue.
    drawer.textured(*first, picture, projectionFor(*first), {0, 0, 16, 16});
    EXPECT_EQ(probe(*first, 5, 0), kRed) << "top row of the picture in texel row 0";
    EXPECT_EQ(probe(*first, 5, 3), kRed);
    EXPECT_EQ(probe(*first, 5, 4), kBlue);
    EXPECT_EQ(probe(*first, 5, 15), kBlue);

    // The first target is now the texture, so its red band must still come out in rows 0 to 3.
    drawer.textured(*second, first, projectionFor(*second), {0, 0, 16, 16});
    EXPECT_EQ(probe(*second, 8, 0), kRed) << "sampled again, still upright";
    EXPECT_EQ(probe(*second, 8, 15), kBlue);

    clear(window, Color::Black);
    const bool inverted = window.get_g4().renderTargetsInvertedY();
    // Stretching 16 to 64 scales by 4: the second target's red rows 0 to 3 become window rows 0 to
    // 15. Passing the inverted flag exchanges v so they stay on top.
    drawer.textured(window, second, projectionFor(window), {0, 0, 64, 64}, inverted);
    EXPECT_EQ(windowPixel(30, 0), kRed) << "window top";
    EXPECT_EQ(windowPixel(30, 15), kRed);
    EXPECT_EQ(windowPixel(30, 16), kBlue);
    EXPECT_EQ(windowPixel(30, 63), kBlue);
}

// The same picture rectangle is clipped on a render target (used as given) and the window (flipped).
TEST(Graphics4, ScissorClipsTargetAndWindowAtTheSameRectangle)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(64, 64);
    kha::Framebuffer window;
    struct Probe
    {
        int x, y;
        bool inside;
    };
    // The scissor (4, 8, 10, 6) covers x 4 to 13 and y 8 to 13. The first two probes sit on its
    // corners; the next four sit one pixel past each edge.
    const Probe probes[] = {{4, 8, true},    {13, 13, true},  {3, 8, false},   {4, 7, false},
                            {14, 10, false}, {10, 14, false}, {60, 60, false}, {4, 56, false}};
    for (kha::Canvas* canvas : {static_cast<kha::Canvas*>(target.get()), static_cast<kha::Canvas*>(&window)})
    {
        SCOPED_TRACE(canvas == &window ? "window" : "render target");
        clear(*canvas, Color::Black);
        canvas->get_g4().scissor(4, 8, 10, 6);
        drawer.colored(*canvas, projectionFor(*canvas), {0, 0, 64, 64}, {1, 1, 1, 1});
        canvas->get_g4().disableScissor();
        for (const Probe& p : probes)
        {
            const Rgba got = canvas == &window ? windowPixel(p.x, p.y) : probe(*target, p.x, p.y);
            EXPECT_EQ(got, p.inside ? kWhite : kBlack) << "at " << p.x << ", " << p.y;
        }
    }
}

TEST(Graphics4, BadScissorSizesClipEverythingAndReplaceTheEarlierScissor)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(16, 16);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Negative width, negative height, NaN width, infinite height and NaN x.
    const double cases[][4] = {{2, 2, -5, 8}, {2, 2, 8, -1}, {2, 2, nan, 8}, {2, 2, 8, inf}, {nan, 2, 8, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2] << " " << c[3]);
        clear(*target, Color::Black);
        // A full scissor is set first. If the bad scissor were ignored instead of replacing it,
        // (4, 4) would turn white.
        target->get_g4().scissor(0, 0, 16, 16);
        target->get_g4().scissor(c[0], c[1], c[2], c[3]);
        drawer.colored(*target, projectionFor(*target), {0, 0, 16, 16}, {1, 1, 1, 1});
        target->get_g4().disableScissor();
        EXPECT_EQ(probe(*target, 4, 4), kBlack);
        EXPECT_EQ(probe(*target, 0, 0), kBlack);
    }
}

TEST(Graphics4, ClearIgnoresTheScissor)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(16, 16);
    Graphics& g = target->get_g4();
    g.begin();
    g.scissor(2, 2, 3, 3);
    // The clear must fill all 16 by 16 pixels despite the 3 by 3 scissor.
    g.clear(Color::Red);
    g.disableScissor();
    g.end();
    EXPECT_EQ(probe(*target, 0, 0), kRed);
    EXPECT_EQ(probe(*target, 15, 15), kRed);
}

// Each blend preset of the engine over an opaque blue background.
TEST(Graphics4, BlendFactorPairsGiveTheExpectedColour)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    using F = BlendingFactor;
    struct Case
    {
        const char* name;
        Blend blend;
        std::array<float, 4> source;
        Rgba expected;
    };
    // Worked values over blue (0, 0, 1, 1). The first case gives r 0.5 + 0 = 128, b 0 + 1 × 0.5 =
    // 128 and alpha 0.5 + 0.5 = 255. The additive case gives r 1 × 0.5 = 128, b 1 and alpha 0.25 +
    // 1, clamped to 255. The replace case keeps the source alpha 0.5 = 128.
    const Case cases[] = {
        // Premultiplied half-transparent red over blue.
        {"one / inverse source alpha",
         {F::BlendOne, F::InverseSourceAlpha, F::BlendOne, F::InverseSourceAlpha},
         {0.5f, 0, 0, 0.5f},
         {128, 0, 128, 255}},
        // Additive: red weighted by its alpha, added to blue; alpha saturates.
        {"source alpha / one",
         {F::SourceAlpha, F::BlendOne, F::SourceAlpha, F::BlendOne},
         {1, 0, 0, 0.5f},
         {128, 0, 255, 255}},
        // Replace.
        {"one / zero", {F::BlendOne, F::BlendZero, F::BlendOne, F::BlendZero}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clear(*target, Color::Blue);
        drawer.colored(*target, projectionFor(*target), {0, 0, 8, 8}, c.source, c.blend);
        EXPECT_TRUE(kit::near(probe(*target, 3, 3), c.expected)) << probe(*target, 3, 3);
    }
}

TEST(Graphics4, ConstantsBindByName)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    clear(*target, Color::Black);
    // The last argument is the constant. The pixel comes out green, not the white of the vertices,
    // which shows the constant reached the shader.
    drawer.colored(*target, projectionFor(*target), {0, 0, 8, 8}, {1, 1, 1, 1}, {}, {0, 1, 0, 1});
    EXPECT_EQ(probe(*target, 4, 4), (Rgba{0, 255, 0, 255}));
}

TEST(Graphics4, UnboundOrUnloadedTextureDrawsNothingVisible)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    // Premultiplied over-blending: the blue stays only if the draw adds no colour and covers
    // nothing.
    const Blend over{BlendingFactor::BlendOne, BlendingFactor::InverseSourceAlpha, BlendingFactor::BlendOne,
                     BlendingFactor::InverseSourceAlpha};
    auto unloaded = redTopPicture();
    unloaded->unload();
    // A second unload is accepted without an error.
    unloaded->unload();
    for (const auto& texture : {std::shared_ptr<Image>(), unloaded})
    {
        clear(*target, Color::Blue);
        drawer.textured(*target, texture, projectionFor(*target), {0, 0, 8, 8}, false, over);
        EXPECT_EQ(probe(*target, 4, 4), kBlue);
    }
}

// Sampler state belongs to the unit: magnifying two texels shows a hard edge with point filtering and a
// ramp with linear filtering.
TEST(Graphics4, TextureParametersChooseTheFilter)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(64, 4);
    // Two texels, black then white. Across 64 pixels each texel spans 32 of them.
    const uint8_t texels[] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto texture = Image::fromBytes(texels, 2, 1);
    drawer.textured(*target, texture, projectionFor(*target), {0, 0, 64, 4}, false, {}, TextureFilter::PointFilter);
    EXPECT_EQ(probe(*target, 24, 1), kBlack);
    EXPECT_EQ(probe(*target, 40, 1), kWhite);
    // At x 24, linear filtering samples at texel coordinate 24.5/64 × 2 − 0.5 ≈ 0.27. That mixes
    // about 27 percent white, roughly 68, between the two bounds below.
    drawer.textured(*target, texture, projectionFor(*target), {0, 0, 64, 4}, false, {}, TextureFilter::LinearFilter);
    const Rgba ramp = probe(*target, 24, 1);
    EXPECT_GT(ramp.r, 40);
    EXPECT_LT(ramp.r, 200);
}

TEST(Graphics4, MultisampledTargetResolvesBeforeSamplingAndReadBack)
{
    Drawer drawer;
    // Single-sample forcing is lifted only while the multisampled target is created, then restored
    // for the targets after it.
    kha::GpuDevice::i->set_forceSingleSample(false);
    auto msaa = Image::createRenderTarget(16, 16, TextureFormat::RGBA32, DepthStencilFormat::NoDepthAndStencil, 2);
    kha::GpuDevice::i->set_forceSingleSample(true);
    ASSERT_EQ(msaa->get_samples(), 2);
    auto copy = Image::createRenderTarget(16, 16);

    clear(*msaa, Color::Black);
    // A triangle over the lower-left half: pixels on the diagonal are partly covered.
    auto vertices = drawer.mColoredVertices->lock();
    // Seven floats per vertex: position x, y, z, then colour r, g, b, a, all white. The first
    // three vertices are (0, 0), (0, 16) and (16, 16), so pixels with y greater than x are
    // covered.
    const float data[28] = {0, 0, 0, 1, 1, 1, 1, 0, 16, 0, 1, 1, 1, 1, 16, 16, 0, 1, 1, 1, 1, 16, 16, 0, 1, 1, 1, 1};
    std::copy(std::begin(data), std::end(data), vertices.begin());
    drawer.mColoredVertices->unlock();
    drawer.coloredBuffers(*msaa, projectionFor(*msaa), drawer.mColoredVertices, drawer.mIndices, 0, 3);

    drawer.textured(*copy, msaa, projectionFor(*copy), {0, 0, 16, 16});
    // The read-back and the sampled copy must both see resolved samples, so the same probes hold
    // for both.
    for (Image* image : {msaa.get(), copy.get()})
    {
        SCOPED_TRACE(image == msaa.get() ? "read back" : "sampled");
        EXPECT_EQ(probe(*image, 2, 13), kWhite);
        EXPECT_EQ(probe(*image, 13, 2), kBlack);
        int partial = 0;
        for (int k = 0; k < 16; ++k)
        {
            const int r = probe(*image, k, k).r;
            partial += r > 20 && r < 235 ? 1 : 0;
        }
        EXPECT_GT(partial, 0) << "edge pixels mix their two samples";
    }
}

TEST(Graphics4, DrawIndexedVerticesDrawsTheGivenRange)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(16, 8);
    VertexStructure structure = drawer.mColoredStructure;
    // Eight vertices, each seven floats: four corners for each quad.
    auto vertices = std::make_shared<VertexBuffer>(8, structure, Usage::StaticUsage);
    auto data = vertices->lock();
    // Two quads, left half and right half, both white.
    const float xs[2] = {0, 8};
    for (int q = 0; q < 2; ++q)
    {
        const float corners[4][2] = {{xs[q], 0}, {xs[q] + 8, 0}, {xs[q], 8}, {xs[q] + 8, 8}};
        for (int k = 0; k < 4; ++k)
        {
            const float v[7] = {corners[k][0], corners[k][1], 0, 1, 1, 1, 1};
            std::copy(std::begin(v), std::end(v), data.begin() + (q * 4 + k) * 7);
        }
    }
    vertices->unlock();
    auto indices = std::make_shared<IndexBuffer>(12, Usage::StaticUsage);
    // Indices 0 to 5 form the left quad and 6 to 11 the right one.
    const uint32_t pattern[12] = {0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7};
    std::copy(std::begin(pattern), std::end(pattern), indices->lock().begin());
    indices->unlock();
    clear(*target, Color::Black);
    // Starting at index 6 with count 6 draws only the right quad.
    drawer.coloredBuffers(*target, projectionFor(*target), vertices, indices, 6, 6);
    // 6 + 7 = 13 runs past the 12 indices. Neither this call nor the next one with a negative
    // start draws anything, so the left half stays black.
    EXPECT_THROW(drawer.coloredBuffers(*target, projectionFor(*target), vertices, indices, 6, 7), lang::Error);
    EXPECT_THROW(drawer.coloredBuffers(*target, projectionFor(*target), vertices, indices, -1, 3), lang::Error);
    EXPECT_EQ(probe(*target, 3, 4), kBlack);
    EXPECT_EQ(probe(*target, 12, 4), kWhite);
}

TEST(Graphics4, MisuseRaisesClearErrors)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    Graphics& g = target->get_g4();
    // Indices beyond the vertices.
    auto indices = std::make_shared<IndexBuffer>(3, Usage::StaticUsage);
    const uint32_t pattern[3] = {0, 1, 4};
    std::copy(std::begin(pattern), std::end(pattern), indices->lock().begin());
    indices->unlock();
    g.begin();
    g.setIndexBuffer(indices);
    g.setVertexBuffer(drawer.mColoredVertices);
    g.setPipeline(drawer.pipeline(false));
    // The draw checks its indices against the vertex count and throws before drawing.
    EXPECT_THROW(g.drawIndexedVertices(), lang::Error);
    // A buffer of another layout than the pipeline's.
    g.setIndexBuffer(drawer.mIndices);
    g.setVertexBuffer(drawer.mTexturedVertices);
    // Textured vertices under the coloured pipeline: the vertex layout does not match the
    // pipeline's, so the draw throws.
    EXPECT_THROW(g.drawIndexedVertices(), lang::Error);
    g.end();

    // lock(start, count) counts in vertices: lock(1, 2) gives 2 × 7 = 14 floats, and a range from
    // vertex 3 to 4 is refused.
    EXPECT_THROW(drawer.mColoredVertices->lock(3, 2), lang::Error);
    EXPECT_THROW(drawer.mColoredVertices->lock(-1), lang::Error);
    EXPECT_EQ(drawer.mColoredVertices->lock(1, 2).size(), 14u);

    // The compile error text carries the name given to the shader.
    const std::string broken = kit::errorOf([] { VertexShader("void main() { undefined_call(); }", "broken_vert"); });
    EXPECT_NE(broken.find("broken_vert"), std::string::npos) << broken;
    // A pipeline with no shaders set is refused at compile.
    PipelineState missing;
    EXPECT_THROW(missing.compile(), lang::Error);
}

// A static buffer is filled once: its CPU copy goes with the upload, and a later lock reads the GPU's
// contents back. A dynamic buffer keeps its copy for the next batch. delete_ leaves neither.
TEST(Graphics4, StaticBuffersDropTheirCpuCopyOnceUploaded)
{
    Drawer drawer;
    for (const Usage usage : {Usage::StaticUsage, Usage::DynamicUsage})
    {
        const bool dynamic = usage == Usage::DynamicUsage;
        SCOPED_TRACE(dynamic ? "dynamic" : "static");
        VertexBuffer vertices(2, drawer.mColoredStructure, usage);
        IndexBuffer indices(3, usage);
        std::vector<float> floats(14);
        for (size_t k = 0; k < floats.size(); ++k)
        {
            // Adding 0.5 keeps every value distinct and non-zero, so a read-back that mixes up
            // floats or returns zeros fails the comparison.
            floats[k] = static_cast<float>(k) + 0.5f;
        }
        std::ranges::copy(floats, vertices.lock().begin());
        vertices.unlock();
        const uint32_t pattern[3] = {1, 0, 1};
        std::ranges::copy(pattern, indices.lock().begin());
        indices.unlock();
        // After the unlock, a static buffer keeps no CPU bytes and a dynamic one keeps them all.
        EXPECT_EQ(dynamic ? 14 * sizeof(float) : 0u, vertices.cpuBytes());
        EXPECT_EQ(dynamic ? 3 * sizeof(uint32_t) : 0u, indices.cpuBytes());
        indices.unlock();
        // maxIndex stays 1, the largest of {1, 0, 1}.
        EXPECT_EQ(1u, indices.maxIndex()) << "an unlock with nothing locked changes nothing";

        const auto again = vertices.lock();
        EXPECT_TRUE(std::ranges::equal(floats, again)) << "locked again, the buffer holds what was uploaded";
        // Index 9 is vertex 1's third float (9 = 7 + 2), which lock(1, 1)[2] reads back after the
        // unlock uploads it.
        again[9] = -2.0f;
        vertices.unlock();
        EXPECT_EQ(-2.0f, vertices.lock(1, 1)[2]);
        vertices.unlock();
        const auto readIndices = indices.lock();
        EXPECT_TRUE(std::ranges::equal(pattern, readIndices));
        indices.unlock();

        vertices.delete_();
        indices.delete_();
        // Both usages end with no CPU bytes after delete_.
        EXPECT_EQ(0u, vertices.cpuBytes());
        EXPECT_EQ(0u, indices.cpuBytes());
        EXPECT_EQ("Vertex buffer locked after its delete", kit::errorOf([&] { vertices.lock(); }));
        EXPECT_EQ("Index buffer locked after its delete", kit::errorOf([&] { indices.lock(); }));
    }
}

// A buffer made with its contents holds what one locked, filled and unlocked holds, and keeps a CPU copy only when
// dynamic; floats that make no whole vertex are refused.
TEST(Graphics4, BuffersMadeWithTheirContentsHoldThem)
{
    Drawer drawer;
    std::vector<float> floats(14);
    for (size_t k = 0; k < floats.size(); ++k)
    {
        floats[k] = static_cast<float>(k) - 3.25f;
    }
    // Four indices whose largest is 1, used to check count and maxIndex.
    const std::vector<uint32_t> pattern = {1, 0, 1, 1};
    for (const Usage usage : {Usage::StaticUsage, Usage::DynamicUsage})
    {
        const bool dynamic = usage == Usage::DynamicUsage;
        SCOPED_TRACE(dynamic ? "dynamic" : "static");
        VertexBuffer vertices(drawer.mColoredStructure, usage, floats);
        IndexBuffer indices(usage, pattern);
        EXPECT_EQ(2, vertices.count());
        EXPECT_EQ(4, indices.count());
        EXPECT_EQ(1u, indices.maxIndex());
        EXPECT_EQ(dynamic ? 14 * sizeof(float) : 0u, vertices.cpuBytes());
        EXPECT_EQ(dynamic ? 4 * sizeof(uint32_t) : 0u, indices.cpuBytes());
        EXPECT_TRUE(std::ranges::equal(floats, vertices.lock()));
        vertices.unlock();
        EXPECT_TRUE(std::ranges::equal(pattern, indices.lock()));
        indices.unlock();
    }
    // 13 floats make one vertex of seven with six left over, so no whole count of vertices fits.
    const std::span<const float> partOfAVertex = std::span<const float>(floats).first(13);
    EXPECT_EQ("Cannot create a vertex buffer of -1 vertices of 7 floats",
              kit::errorOf([&] { VertexBuffer(drawer.mColoredStructure, Usage::StaticUsage, partOfAVertex); }));
}

// Each draw gets the state it relies on, and no call asks GL for a state it holds already: over draws into
// targets and the window, with scissors, clears, a render target made and a picture uploaded between them and
// read-backs, every quad lands in its colour. The first pass meets a state GL set itself at the start.
TEST(Graphics4, DrawsGetTheirStateAndSetNoneThatGlHolds)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(8, 8);
    kha::Framebuffer window(0);
    // Recording starts only at pass 1. Pass 0 brings GL from its own starting state to the
    // layer's, and passes 1 and 2 then redo the same work, so any call that sets a state GL
    // already holds is recorded.
    std::optional<kit::RedundantGlCalls> redundant;
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        if (pass == 1)
        {
            redundant.emplace();
        }
        clear(*target, Color::Black);
        // A fresh picture is uploaded, and below a fresh render target is made, in every pass, so
        // these happen between draws.
        drawer.textured(*target, redTopPicture(), projectionFor(*target), {0, 0, 4, 4});
        auto made = Image::createRenderTarget(4, 4);
        drawer.colored(*made, projectionFor(*made), {0, 0, 4, 4}, {0, 0, 1, 1});
        // Only the lower-right 4 by 4 quadrant takes the blue target: (6, 6) is blue, and (6, 1),
        // outside both the picture and the scissor, stays black.
        target->get_g4().scissor(4, 4, 4, 4);
        drawer.textured(*target, made, projectionFor(*target), {0, 0, 8, 8});
        target->get_g4().disableScissor();
        clear(window, Color::Black);
        // The 8 by 8 target is scaled by 8 over the window, so window (52, 52) shows target (6, 6)
        // and window (52, 12) shows target (6, 1).
        drawer.textured(window, target, projectionFor(window), {0, 0, 64, 64},
                        window.get_g4().renderTargetsInvertedY());
        EXPECT_EQ(probe(*target, 0, 0), kRed);
        EXPECT_EQ(probe(*target, 0, 3), kBlue);
        EXPECT_EQ(probe(*target, 6, 6), kBlue);
        EXPECT_EQ(probe(*target, 6, 1), kBlack);
        EXPECT_EQ(windowPixel(52, 52), kBlue) << "the target over the whole window";
        EXPECT_EQ(windowPixel(52, 12), kBlack);
    }
    EXPECT_THAT(redundant->calls(), testing::IsEmpty());
}

// Code that calls GL itself on the layer's context (a benchmark's own drawing) tells the layer so: the draws
// after it set all their state again.
TEST(Graphics4, AfterForgettingItsStateTheLayerSetsItAllAgain)
{
    Drawer drawer;
    auto target = Image::createRenderTarget(4, 4);
    auto texture = Image::fromBytes(kit::bytesOf({kBlue}), 1, 1);
    drawer.textured(*target, texture, projectionFor(*target), {0, 0, 4, 4});
    clear(*target, Color::Black);
    // These raw calls undo the layer's program, vertex array, texture, framebuffer and viewport,
    // and leave an empty scissor enabled.
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    // Without forget the layer's record would still match what it last set, so it could skip
    // setting exactly what the calls above undid.
    kha::GpuDevice::i->glState().forget();
    drawer.textured(*target, texture, projectionFor(*target), {0, 0, 4, 4});
    EXPECT_EQ(probe(*target, 0, 0), kBlue);
    EXPECT_EQ(probe(*target, 3, 3), kBlue);
}

// Each draw and each clear lands in the canvas it was made on, whichever canvas began last, and the canvas being
// drawn keeps its framebuffer, viewport and scissor. A target unloaded while its batch is open raises the error
// that begin raises for it, and nothing is drawn.
TEST(Graphics4, DrawsAndClearsLandInTheirOwnCanvasOnly)
{
    kit::headlessGpuWithShaders();
    auto a = Image::createRenderTarget(8, 8);
    auto b = Image::createRenderTarget(4, 4);
    auto& onA = a->get_g2();
    onA.set_color(Color::White);
    {
        SCOPED_TRACE("another canvas cleared during a batch with a scissor");
        // The scissor limits only this batch. The clear of b fills all of b, and a's rectangle
        // stops at the 4 by 4 corner.
        onA.begin(true, Color::Black);
        onA.scissor(0, 0, 4, 4);
        b->get_g4().clear(Color::Red);
        onA.fillRect(0, 0, 8, 8);
        onA.disableScissor();
        onA.end();
        EXPECT_EQ(probe(*b, 0, 0), kRed);
        EXPECT_EQ(probe(*b, 3, 3), kRed);
        EXPECT_EQ(probe(*a, 1, 1), kWhite);
        EXPECT_EQ(probe(*a, 6, 6), kBlack) << "the batch kept its scissor";
    }
    {
        SCOPED_TRACE("a draw while another canvas's batch is open");
        onA.begin(true, Color::Black);
        // b begins after a. a's rectangle must still cover a's full 8 by 8 viewport and not b's 4
        // by 4 one.
        b->get_g2().begin(true, Color::Green);
        onA.fillRect(0, 0, 8, 8);
        onA.end();
        b->get_g2().end();
        EXPECT_EQ(probe(*a, 7, 7), kWhite) << "over the whole of its own viewport";
        EXPECT_EQ(probe(*b, 1, 1), kGreen);
    }
    {
        SCOPED_TRACE("a target unloaded during its batch");
        kha::Framebuffer window(0);
        clear(window, Color::Blue);
        auto unloaded = Image::createRenderTarget(8, 8);
        auto& onUnloaded = unloaded->get_g2();
        onUnloaded.begin(true, Color::Black);
        // The target is unloaded while its batch is open. The draw and the clear that follow each
        // raise the same error.
        unloaded->unload();
        onUnloaded.set_color(Color::White);
        EXPECT_EQ(kit::errorOf([&] { onUnloaded.fillRect(0, 0, 8, 8); }), "Drawing into an unloaded image");
        EXPECT_EQ(kit::errorOf([&] { unloaded->get_g4().clear(Color::Red); }), "Drawing into an unloaded image");
        onUnloaded.end();
        // The window stays blue everywhere, so the failed draws did not fall through onto the
        // window either.
        for (const auto& [x, y] : {std::pair{1, 1}, {1, 60}, {60, 60}})
        {
            EXPECT_EQ(windowPixel(x, y), kBlue) << "at " << x << ", " << y;
        }
    }
}
