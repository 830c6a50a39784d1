/*
 * Renderer tests on how draws are batched. Consecutive quads share one draw while texture, blend
 * and painter match and the painter's 2500-vertex buffer has room; a clipped layer, a camera or a
 * key change flushes the batch. renderStage's result is compared with expected draw counts.
 * Lower-level tests drive PaintMode and Painter directly to check canBatch, the buffer limit,
 * empty renders and the clip stack, and a last group checks each painter's vertex layout and blend
 * factors.
 */
#include "gEngine/RendererFixture.h"

#include "com/gEngine/PainterGarbage.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/painters/PainterAlpha.h"
#include "com/gEngine/painters/PainterColorTransform.h"
#include "kha/graphics4/PipelineState.h"

using namespace renderer;
using com::gEngine::display::Blend;
using com::gEngine::display::Camera;
using com::gEngine::display::Layer;
using com::gEngine::painters::PainterAlpha;
using com::gEngine::painters::PainterColorTransform;
using com::helpers::MinMax;
using kha::graphics4::BlendingFactor;

using Batching = RendererTest;

TEST_F(Batching, DrawCountsFollowTheBatchKeyAndTheBufferLimit)
{
    const int32_t red = solidTexture(kRed);
    const int32_t green = solidTexture(kGreen);
    // The 2500-vertex buffer holds 625 four-vertex quads, so 626 spill into a second draw. One
    // drawable of 1300 quads (5200 vertices) needs 2500 + 2500 + 200, which is three draws.
    // Alternating textures break the batch at every quad.
    const struct
    {
        const char* name;
        int32_t drawables;
        int32_t quadsEach;
        bool alternate;
        int32_t draws;
    } cases[] = {
        {"one key", 100, 1, false, 1},
        {"alternating keys", 100, 1, true, 100},
        {"exactly a full buffer", 625, 1, false, 1},
        {"one quad past the buffer", 626, 1, false, 2},
        {"one drawable larger than the buffer", 1, 1300, false, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case, so drawables from the previous case are not drawn again.
        GEngine::i->mStage = std::make_shared<com::gEngine::display::Stage>();
        for (int32_t k = 0; k < c.drawables; ++k)
        {
            GEngine::i->mStage->addChild(quad(c.alternate && k % 2 ? green : red, 0, 0, 4, 4, c.quadsEach));
        }
        EXPECT_EQ(c.draws, renderStage());
        // Nothing is left unflushed in the stage's paint mode after rendering.
        EXPECT_EQ(0, GEngine::i->mStage->painterMode.vertexCount());
    }
}

TEST_F(Batching, ClippedLayerBreaksTheBatchBeforeAndAfter)
{
    const int32_t red = solidTexture(kRed);
    auto& stage = *GEngine::i->mStage;
    stage.addChild(quad(red, 0, 0, 4, 4));
    auto clipped = std::make_shared<Layer>();
    clipped->drawArea = std::make_shared<MinMax>(MinMax::from(0, 0, 100, 100));
    clipped->addChild(quad(red, 0, 0, 4, 4));
    clipped->addChild(quad(red, 0, 0, 4, 4));
    stage.addChild(clipped);
    stage.addChild(quad(red, 0, 0, 4, 4));
    // The quad before the layer, the layer's two quads together, and the quad after make three
    // draws.
    EXPECT_EQ(3, renderStage());
    // An invisible clipped layer pushes nothing and breaks nothing.
    clipped->visible = false;
    EXPECT_EQ(1, renderStage());
}

TEST_F(Batching, EachCameraEndsItsBatch)
{
    const int32_t red = solidTexture(kRed);
    auto& stage = *GEngine::i->mStage;
    stage.addChild(quad(red, 0, 0, 4, 4));
    EXPECT_EQ(2, stage.addCamera(std::make_shared<Camera>()));
    // With the added camera, the one quad costs two draws, one batch ending per camera.
    EXPECT_EQ(2, renderStage());
}

TEST_F(Batching, CanBatchComparesTheWholeKey)
{
    PaintMode mode;
    PaintInfo info;
    info.texture = 3;
    EXPECT_FALSE(mode.canBatch(info, 4, painter.get())); // no painter installed yet
    mode.render();
    EXPECT_EQ(0, mode.vertexCount());
    mode.changePainter(painter, info);
    EXPECT_EQ(3, painter->textureID);
    EXPECT_FALSE(painter->filter.has_value());
    EXPECT_TRUE(mode.canBatch(info, 4, painter.get()));
    PaintInfo otherBlend = info;
    otherBlend.blend = 2;
    // The mode's canBatch is stricter than the painter's: a blend change passes painter->canBatch
    // but fails the mode's check.
    EXPECT_TRUE(painter->canBatch(otherBlend, 4));
    EXPECT_FALSE(mode.canBatch(otherBlend, 4, painter.get()));
    PaintInfo pointFilter = info;
    pointFilter.textureFilter = kha::graphics4::TextureFilter::PointFilter;
    EXPECT_FALSE(info.equal(pointFilter));
    // A second painter instance does not batch with the installed one, even with equal info.
    EXPECT_FALSE(mode.canBatch(info, 4, Painter::create().get()));
    // Four floats per vertex here, so 10000 floats is 2500 vertices: a full buffer with no room
    // for one more.
    painter->setVertexDataCounter(2500 * 4);
    EXPECT_EQ(2500, painter->vertexCount());
    EXPECT_FALSE(mode.canBatch(info, 1, painter.get()));
    // At 2496 vertices, exactly one more quad of 4 fits.
    painter->setVertexDataCounter(2496 * 4);
    EXPECT_TRUE(mode.canBatch(info, 4, painter.get()));
}

TEST_F(Batching, WritesPastTheBufferAreDropped)
{
    // Ten floats past 2500*4 are written. The counter stops at the limit, and setVertexDataCounter
    // clamps to it too.
    for (int32_t k = 0; k < 2500 * 4 + 10; ++k)
    {
        painter->write(1.0f);
    }
    EXPECT_EQ(2500 * 4, painter->getVertexDataCounter());
    painter->setVertexDataCounter(1 << 30);
    EXPECT_EQ(2500 * 4, painter->getVertexDataCounter());
}

TEST_F(Batching, RenderOfAnEmptyBatchDoesNothing)
{
    // An empty buffer gives no draw even with the render flag set. Sixteen floats, one quad at
    // four floats a vertex, give exactly one draw and reset the counter.
    painter->render(true);
    EXPECT_EQ(0, GEngine::drawCount);
    for (int32_t k = 0; k < 16; ++k)
    {
        painter->write(0);
    }
    painter->render();
    EXPECT_EQ(1, GEngine::drawCount);
    EXPECT_EQ(0, painter->counter);
}

TEST_F(Batching, ClipStackIntersectsAndPops)
{
    PaintMode mode;
    mode.adjustRenderArea(MinMax::from(0, 0, 100, 100));
    mode.adjustRenderArea(MinMax::from(50, 20, 200, 80));
    auto expect = [&](float minX, float minY, float maxX, float maxY)
    {
        const MinMax& u = mode.getRenderArea();
        EXPECT_EQ(minX, u.min.x);
        EXPECT_EQ(minY, u.min.y);
        EXPECT_EQ(maxX, u.max.x);
        EXPECT_EQ(maxY, u.max.y);
    };
    // The second area is intersected with the first: x 50..100, y 20..80.
    expect(50, 20, 100, 80);
    mode.resetRenderArea();
    expect(0, 0, 100, 100);
    // A disjoint area still pushes an entry, a flagged empty intersection, which is why two pops
    // follow.
    mode.adjustRenderArea(MinMax::from(200, 200, 300, 300));
    EXPECT_TRUE(mode.getRenderArea().isEmpty);
    mode.resetRenderArea();
    mode.resetRenderArea();
    EXPECT_FALSE(mode.hasRenderArea());
    mode.resetRenderArea(); // popping an empty stack is harmless
    EXPECT_FALSE(mode.hasRenderArea());
}

TEST_F(Batching, DrawsUnderDisjointClipsLeaveTheTargetUnchanged)
{
    const int32_t red = solidTexture(kRed);
    auto outer = std::make_shared<Layer>();
    outer->drawArea = std::make_shared<MinMax>(MinMax::from(0, 0, 100, 100));
    auto inner = std::make_shared<Layer>();
    // The inner clip misses the outer one, so their intersection is empty and the screen-sized
    // quad draws nothing. Points inside the outer area, inside the inner area and at the centre
    // all stay the cleared black.
    inner->drawArea = std::make_shared<MinMax>(MinMax::from(200, 200, 300, 300));
    inner->addChild(quad(red, -640, -360, 1280, 720));
    outer->addChild(inner);
    GEngine::i->mStage->addChild(outer);
    clearBuffer();
    renderStage();
    for (auto [x, y] : {std::pair{50, 50}, std::pair{250, 250}, std::pair{640, 360}})
    {
        EXPECT_EQ(kBlack, bufferPixel(x, y));
    }
}

TEST_F(Batching, PaintersTheirLayoutsAndBlends)
{
    auto alpha = Painter::create<PainterAlpha>(false, Blend::blendAdd());
    auto colour = Painter::create<PainterColorTransform>();
    const struct
    {
        const char* name;
        std::shared_ptr<Painter> painter;
        int32_t dataPerVertex;
        BlendingFactor source;
        BlendingFactor destination;
        bool listed;
    } cases[] = {
        {"plain", painter, 4, BlendingFactor::BlendOne, BlendingFactor::InverseSourceAlpha, true},
        {"alpha", alpha, 5, BlendingFactor::SourceAlpha, BlendingFactor::BlendOne, false},
        {"colour transform", colour, 12, BlendingFactor::BlendOne, BlendingFactor::InverseSourceAlpha, true},
    };
    // The alpha painter, made with false as its first argument, is the one case expected to be
    // absent from PainterGarbage's list.
    const auto& listed = com::gEngine::PainterGarbage::get_i()->painters;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dataPerVertex, c.painter->dataPerVertex);
        // The vertex buffer's structure must hold as many floats per vertex as the painter writes.
        EXPECT_EQ(c.dataPerVertex, c.painter->vertexBuffer->structure().floatCount());
        EXPECT_EQ(c.source, c.painter->pipeline->blendSource);
        EXPECT_EQ(c.destination, c.painter->pipeline->alphaBlendDestination);
        // textureID is -1 before any texture is set.
        EXPECT_EQ(-1, c.painter->textureID);
        EXPECT_EQ(c.listed, std::find(listed.begin(), listed.end(), c.painter) != listed.end());
    }
    // Every preset is a value of its own with the factors of its twin.
    EXPECT_EQ(Blend::blendDefault().blendDestination, Blend::blendEnd().blendDestination);
    EXPECT_EQ(Blend::blendNone().alphaBlendDestination, Blend::blendMultipass().alphaBlendDestination);
    EXPECT_EQ(BlendingFactor::SourceColor, Blend::blendMultiply().blendDestination);
    // A default Blend carries no source factor at all.
    EXPECT_FALSE(Blend().blendSource.has_value());
}

TEST_F(Batching, ACanvasWithoutImageDropsTheBatch)
{
    // With a canvas that has no image, the written quad is dropped at render: the counter clears
    // and no draw is counted.
    GEngine::i->setCanvas(40);
    for (int32_t k = 0; k < 16; ++k)
    {
        painter->write(0);
    }
    painter->render();
    GEngine::i->changeToBuffer();
    EXPECT_EQ(0, painter->counter);
    EXPECT_EQ(0, GEngine::drawCount);
}
