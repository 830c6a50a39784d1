/*
 * Checks GEngine, the renderer: its two reserved textures (id 0 the temp buffer, id 1 a 1 by 1
 * black image), its matrices, how it handles resizes, how children draw in order, camera limits,
 * clipping, the final stretched copy to the window, the debug line, fps counting, the render
 * target pool, unloading and GL state use. Most tests add quads to mStage, call renderStage or
 * draw(framebuffer), then read buffer or window pixels. Timing tests set the fixture's now before
 * each draw. Pool and unload tests read ids and Image objects straight from GEngine::i.
 */
#include "gEngine/RendererFixture.h"

#include "com/gEngine/Filter.h"
#include "com/gEngine/PainterGarbage.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/helper/RectangleDisplay.h"
#include "com/gEngine/helper/Screen.h"
#include "com/gEngine/shaders/ShMirage.h"
#include "kha/GlObject.h"
#include "kha/Kravur.h"
#include "kha/graphics2/Graphics.h"
#include "kit/RedundantGlCalls.h"
#include "lang/Trace.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using namespace renderer;
using com::gEngine::display::Layer;
using com::helpers::MinMax;

namespace
{

std::shared_ptr<kha::Kravur> dejaVu()
{
    // Reads the DejaVu font from a fixed system path into bytes. The tests that call this need
    // that file to be present.
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return kha::Kravur::fromBytes(std::move(bytes));
}

// The debug box and a line of text drawn straight with the renderer's font, over what the window shows.
void drawDebugLineByHand(kha::Framebuffer& framebuffer, const std::string& text)
{
    // Redraws the expected text over the window in the same box, font, size and colours that the
    // engine uses, so a pixel comparison with what the engine drew checks the exact text.
    auto& g2 = framebuffer.get_g2();
    g2.begin(false);
    g2.set_font(GEngine::i->font);
    g2.set_fontSize(16);
    g2.set_color(kha::Color::Black);
    g2.fillRect(0, 0, 300, 20);
    g2.set_color(kha::Color::White);
    g2.drawString(text, 10, 2);
    g2.end();
}

kit::Rgba windowPixel(int32_t x, int32_t y)
{
    const auto pixels = kha::GpuDevice::i->readWindowPixels(x, y, 1, 1);
    return kit::pixelAt(pixels, 1, 0, 0);
}

} // namespace

using GEngineTest = RendererTest;

TEST_F(GEngineTest, FixedTexturesAndMatricesForTheWindow)
{
    // A 1920 by 1080 window against the 1280 by 720 virtual screen gives a scale of 1920 / 1280 =
    // 1.5 on each axis.
    start(1920, 1080);
    auto& e = *GEngine::i;
    EXPECT_EQ(1920, e.width);
    EXPECT_EQ(1080, com::gEngine::helper::Screen::getHeight());
    EXPECT_EQ(1.5, e.scaleWidth);
    EXPECT_EQ(1.5, e.scaleHeigth);
    EXPECT_EQ(2, e.mTextures.length());
    EXPECT_EQ(e.mTempBuffer, e.getTexture(0));
    EXPECT_EQ(1, e.getTexture(1)->get_width());
    EXPECT_EQ(nullptr, e.getTexture(2));
    // Maps virtual x 0 to -1 and 1280 to +1, and y 0 to +1 and 720 to -1, so y points down. The
    // final view matrix maps the 1920 by 1080 window with y pointing up.
    EXPECT_EQ(FastMatrix4(2.0f / 1280, 0, 0, -1, 0, -2.0f / 720, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1), e.modelViewMatrix);
    EXPECT_EQ(FastMatrix4(2.0f / 1920, 0, 0, -1, 0, 2.0f / 1080, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1),
              e.finalViewMatrixMirrorY);
    // Render targets are drawn y-mirrored, so that texel row 0 holds the top of the picture.
    EXPECT_EQ(e.modelViewMatrixMirrorY, e.getMatrix());
}

TEST_F(GEngineTest, TheBlackTargetIsOpaqueBlack)
{
    auto target = GEngine::i->getTexture(1);
    EXPECT_EQ(kBlack, kit::pixelAt(target->readPixels(), 1, 0, 0));
}

TEST_F(GEngineTest, AZeroSizedWindowStillReservesIdsZeroAndOne)
{
    // With no buffer, id 0 stays null but is still reserved, so the black target keeps id 1 and
    // the texture list still has exactly two entries.
    start(0, 0);
    auto& e = *GEngine::i;
    EXPECT_EQ(2, e.mTextures.length());
    EXPECT_EQ(nullptr, e.getTexture(0));
    EXPECT_EQ(1, e.getTexture(1)->get_width());
    e.draw(framebuffer); // no buffer yet: nothing drawn
    // The first resize to a non-zero size creates the temp buffer and puts it in slot 0.
    kha::Window::get(0)->resize(640, 360);
    EXPECT_EQ(e.mTempBuffer, e.getTexture(0));
    EXPECT_EQ(0, e.currentCanvasId());
    EXPECT_EQ(2, e.mTextures.length());
}

TEST_F(GEngineTest, ResizesToAZeroSideAreIgnored)
{
    auto& e = *GEngine::i;
    std::vector<std::string> lines;
    // Trace lines go into a local vector, so the test can see whether the engine logged a resize.
    // The previous sink is put back before the assertions.
    auto previous = lang::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    const auto buffer = e.mTempBuffer;
    for (auto [w, h] : {std::pair{0, 500}, std::pair{500, 0}, std::pair{1280, 720}})
    {
        e.resize(w, h);
    }
    // Resizes with a zero side, and one to the 1280 by 720 size already in use, keep the same
    // buffer and log nothing.
    EXPECT_EQ(buffer, e.mTempBuffer);
    EXPECT_EQ(1.0, e.scaleWidth);
    EXPECT_TRUE(lines.empty());
    e.resize(640, 360);
    lang::setTraceSink(previous);
    EXPECT_EQ(0.5, e.scaleHeigth);
    // Only the real resize logs a line, and it halves the scale: 640 / 1280 = 0.5.
    EXPECT_EQ(std::vector<std::string>{"resize 640 , 360"}, lines);
}

TEST_F(GEngineTest, SwapBufferPastTheEndDoesNothing)
{
    auto& e = *GEngine::i;
    const auto black = e.getTexture(1);
    // An index past the end (5) or below zero (-1) leaves the list unchanged. A valid pair of
    // indices swaps the two entries.
    e.swapBuffer(1, 5);
    e.swapBuffer(-1, 0);
    EXPECT_EQ(2, e.mTextures.length());
    EXPECT_EQ(black, e.getTexture(1));
    e.swapBuffer(0, 1);
    EXPECT_EQ(black, e.getTexture(0));
}

TEST_F(GEngineTest, ChildrenDrawInOrderWithTheLastOnTop)
{
    const int32_t red = solidTexture(kRed);
    const int32_t green = solidTexture(kGreen);
    // The camera at (0, 0) puts the world origin at the screen centre (640, 360).
    GEngine::i->mStage->addChild(quad(red, -100, -100, 100, 100));
    GEngine::i->mStage->addChild(quad(green, -50, -50, 100, 100));
    clearBuffer();
    renderStage();
    // Red covers screen 540 to 640 and green covers 590 to 690 on both axes. At (620, 340) both
    // quads overlap and green shows, because green was added last.
    EXPECT_EQ(kRed, bufferPixel(545, 265));
    EXPECT_EQ(kGreen, bufferPixel(620, 340));
    EXPECT_EQ(kGreen, bufferPixel(685, 405));
    EXPECT_EQ(kBlack, bufferPixel(695, 415));
    EXPECT_EQ(kBlack, bufferPixel(535, 255));
}

TEST_F(GEngineTest, WorldOriginAtScreenCentreAndCameraFollowsTargetWithinLimits)
{
    const int32_t red = solidTexture(kRed);
    auto marker = quad(red, 0, 0, 10, 10);
    GEngine::i->mStage->addChild(marker);
    auto camera = GEngine::i->mStage->defaultCamera();
    const struct
    {
        const char* name;
        float markerX, markerY;
        double targetX, targetY;
        bool limited;
        int32_t probeX, probeY;
    } cases[] = {
        {"camera at the origin", 0, 0, 0, 0, false, 645, 365},
        {"following the target", 500, 0, 500, 0, false, 645, 365},
        {"kept to the left and top limits", 0, 0, 100, 0, true, 5, 5},
        {"kept to the right limit", 1990, 0, 1900, 0, true, 1275, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        marker->x = c.markerX;
        marker->y = c.markerY;
        // Clears the previous case's limits, so only the limited cases are clamped.
        camera->mMin.reset();
        if (c.limited)
        {
            // With x limited to 0 to 2000 and a 1280 wide view, a target of 100 would start the
            // view at 100 - 640 < 0, so the view is clamped to 0 and the marker shows at (5, 5). A
            // target of 1900 clamps the view's left to 2000 - 1280 = 720, putting the marker at
            // 1990 on screen column 1270.
            camera->limits(0, 0, 2000, 720);
        }
        camera->setTarget(c.targetX, c.targetY);
        // The update applies the new target and limits before the frame is drawn.
        GEngine::i->mStage->update(1.0 / 60);
        clearBuffer();
        renderStage();
        EXPECT_EQ(kRed, bufferPixel(c.probeX, c.probeY));
        EXPECT_EQ(kBlack, bufferPixel(c.probeX, c.probeY + 15));
    }
}

TEST_F(GEngineTest, ClippedLayerClipsAtItsAreaOnTheBuffer)
{
    for (int32_t windowWidth : {1280, 1920})
    {
        SCOPED_TRACE(windowWidth);
        start(windowWidth, windowWidth * 9 / 16);
        // Virtual coordinates are turned into buffer pixels with this scale. Each probe then sits
        // 1 or 2 virtual pixels inside or outside the clip.
        const float s = windowWidth / 1280.0f;
        auto layer = std::make_shared<Layer>();
        layer->drawArea = std::make_shared<MinMax>(MinMax::from(100, 100, 300, 200));
        layer->addChild(quad(solidTexture(kRed), -640, -360, 1280, 720));
        GEngine::i->mStage->addChild(layer);
        clearBuffer();
        renderStage();
        auto at = [&](float vx, float vy)
        { return bufferPixel(static_cast<int32_t>(vx * s), static_cast<int32_t>(vy * s)); };
        EXPECT_EQ(kRed, at(101, 101));
        EXPECT_EQ(kRed, at(299, 199));
        EXPECT_EQ(kBlack, at(98, 150));
        EXPECT_EQ(kBlack, at(302, 150));
        EXPECT_EQ(kBlack, at(200, 98));
        EXPECT_EQ(kBlack, at(200, 202));
    }
}

TEST_F(GEngineTest, EmptyOrNonFiniteClipDrawsNothing)
{
    const int32_t red = solidTexture(kRed);
    // A reversed area (min.x 300 > max.x 100), a default MinMax, a NaN side and an infinite side
    // each draw nothing.
    for (const MinMax& area : {MinMax::from(300, 100, 100, 200), MinMax(), MinMax::from(NAN, 0, 100, 100),
                               MinMax::from(0, 0, INFINITY, 100)})
    {
        auto layer = std::make_shared<Layer>();
        layer->drawArea = std::make_shared<MinMax>(area);
        layer->addChild(quad(red, -640, -360, 1280, 720));
        // A new stage for each case, so layers from earlier cases do not draw as well.
        GEngine::i->mStage = std::make_shared<com::gEngine::display::Stage>();
        GEngine::i->mStage->addChild(layer);
        clearBuffer();
        renderStage();
        EXPECT_EQ(kBlack, bufferPixel(50, 50));
        EXPECT_EQ(kBlack, bufferPixel(640, 360));
    }
}

TEST_F(GEngineTest, FinalCopyStretchesEachAxisAndDebugLineIsDrawnEveryFrame)
{
    const int32_t w = kha::GpuDevice::i->drawableWidth();
    const int32_t h = kha::GpuDevice::i->drawableHeight();
    // Uses the drawable's real size, so the final copy is checked at whatever scale the window
    // has.
    start(w, h);
    GEngine::setFont(dejaVu());
    GEngine::i->clearColor = kha::Color(kha::Color::Blue);
    // The top-left quarter of the virtual screen.
    GEngine::i->mStage->addChild(quad(solidTexture(kRed), -640, -360, 640, 360));
    // The line shows the frame's one batch (the final copy is not counted) and the draws of the last full
    // second: none yet at 0.5 s, one at 1.0 s.
    const std::string lines[] = {"drawCount: 1         fps: 0\n", "drawCount: 1         fps: 1\n"};
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        now += 0.5;
        GEngine::i->draw(framebuffer);
        // The red quarter must stretch to w / 2 by h / 2 on the window. Probes 2 pixels either
        // side of that corner tell a stretch on each axis apart from a uniform one.
        EXPECT_EQ(kRed, windowPixel(w / 4, h / 2 - 2));
        EXPECT_EQ(kBlue, windowPixel(w / 2 + 2, h / 2 - 2));
        EXPECT_EQ(kBlue, windowPixel(w / 4, h / 2 + 2));
        EXPECT_EQ(kBlue, windowPixel(w - 1, h - 1));
        // The debug line: a black box from (0, 0) to (300, 20) with white text from (10, 2).
        EXPECT_EQ(kBlack, windowPixel(2, 1));
        EXPECT_EQ(kBlack, windowPixel(299, 19));
        EXPECT_EQ(kBlue, windowPixel(300, 19));
        EXPECT_EQ(kRed, windowPixel(2, 21));
        // Its text, pixel for pixel as the font draws the expected line in white over the same box.
        const auto drawn = kha::GpuDevice::i->readWindowPixels(0, 0, w, 20);
        drawDebugLineByHand(*framebuffer, lines[frame]);
        EXPECT_TRUE(drawn == kha::GpuDevice::i->readWindowPixels(0, 0, w, 20)) << "not the line " << lines[frame];
        // Presenting after each frame gives the next frame a fresh window to read.
        kha::GpuDevice::i->present();
    }
}

TEST_F(GEngineTest, FrameClockCountsDrawsOfTheLastFullSecond)
{
    auto& e = *GEngine::i;
    const struct
    {
        double time;
        int32_t fps;
    } frames[] = {{0.25, 0}, {0.5, 0}, {0.75, 0}, {1.0, 3}, {1.5, 3}, {2.0, 2}};
    for (const auto& f : frames)
    {
        now = f.time;
        e.draw(framebuffer);
        EXPECT_EQ(f.fps, e.fps) << "at " << f.time;
    }
    // deltaTime is the gap between the last two frames: 2.0 - 1.5.
    EXPECT_EQ(0.5, e.deltaTime);
}

TEST_F(GEngineTest, TheFinalCopyIsNotCounted)
{
    const int32_t red = solidTexture(kRed);
    const int32_t green = solidTexture(kGreen);
    for (int32_t k = 0; k < 3; ++k)
    {
        // Alternating red, green, red means no two neighbours share a texture, so there are three
        // batches.
        GEngine::i->mStage->addChild(quad(k % 2 ? green : red, 0, 0, 10, 10));
    }
    GEngine::i->draw(framebuffer);
    // lastDrawCount keeps the finished frame's count, while drawCount is reset to 0 once the frame
    // is done.
    EXPECT_EQ(3, GEngine::lastDrawCount);
    EXPECT_EQ(0, GEngine::drawCount);
}

TEST_F(GEngineTest, RenderTargetsArePooledAndRecreatedOnResize)
{
    auto& e = *GEngine::i;
    const int32_t first = e.getRenderTarget();
    const int32_t second = e.getRenderTarget();
    // Pool ids follow the two reserved ids, so the first target is 2.
    EXPECT_EQ(2, first);
    EXPECT_EQ(3, second);
    e.releaseRenderTarget(first);
    // A released id is handed out again before a new id is made.
    EXPECT_EQ(first, e.getRenderTarget());
    const auto before = e.getTexture(first);
    e.resize(640, 360);
    // A resize replaces each pooled image with one at the new size and unloads the old image.
    EXPECT_NE(before, e.getTexture(first));
    EXPECT_FALSE(before->isLoaded());
    EXPECT_EQ(640, e.getTexture(first)->get_width());
    EXPECT_EQ(360, e.getTexture(second)->get_height());
}

TEST_F(GEngineTest, RenderBufferDrawsATextureAsOneQuad)
{
    auto& e = *GEngine::i;
    const int32_t target = e.getRenderTarget();
    e.setCanvas(target);
    auto copier = Painter::create();
    // Draws the green texture as one 100 by 50 quad at the target's origin. The probes are the
    // quad's last pixel and a pixel just beyond it.
    e.renderBuffer(solidTexture(kGreen), copier, 0, 0, 100, 50, 1, true);
    e.changeToBuffer();
    auto pixels = e.getTexture(target)->readPixels();
    EXPECT_EQ(kGreen, kit::pixelAt(pixels, 1280, 99, 49));
    EXPECT_EQ((kit::Rgba{0, 0, 0, 0}), kit::pixelAt(pixels, 1280, 101, 51));
}

TEST_F(GEngineTest, UnloadReleasesStateTexturesPaintersAndTargets)
{
    auto& e = *GEngine::i;
    const auto buffer = e.getTexture(0);
    const auto black = e.getTexture(1);
    std::vector<std::shared_ptr<kha::Image>> loaded;
    for (const auto& colour : {kRed, kGreen, kBlue})
    {
        loaded.push_back(e.getTexture(solidTexture(colour)));
    }
    const int32_t pooled = e.getRenderTarget();
    const auto oldStage = e.mStage;
    e.unload();
    EXPECT_EQ(2, e.mTextures.length());
    EXPECT_EQ(buffer, e.getTexture(0));
    EXPECT_EQ(black, e.getTexture(1));
    for (const auto& image : loaded)
    {
        EXPECT_FALSE(image->isLoaded());
    }
    EXPECT_TRUE(e.renderTargetPool.targets.empty());
    EXPECT_EQ(-1, e.renderTargetPool.getFreeImageId());
    // The three textures took ids 2 to 4, so the pooled target got 5. Textures and targets share
    // one id sequence.
    EXPECT_EQ(5, pooled);
    EXPECT_FALSE(painter->vertexBuffer);
    EXPECT_TRUE(com::gEngine::PainterGarbage::get_i()->painters.empty());
    EXPECT_NE(oldStage, e.mStage);
    // The copy painter survives and still draws.
    e.draw(framebuffer);
    EXPECT_TRUE(e.mPainter->vertexBuffer);
    EXPECT_EQ(0, e.mPainter->counter);
}

TEST_F(GEngineTest, StateChangesGiveBackEveryGlObject)
{
    auto& e = *GEngine::i;
    auto scene = [&]
    {
        auto statePainter = Painter::create();
        for (int32_t k = 0; k < 5; ++k)
        {
            auto layer = std::make_shared<Layer>();
            layer->drawArea = std::make_shared<MinMax>(MinMax::from(0, 0, 640, 360));
            layer->addChild(std::make_shared<QuadDrawable>(statePainter, solidTexture(kRed), 0, 0, 10, 10, 3));
            e.mStage->addChild(layer);
        }
        // Takes one pooled target and gives it back, so the pool is part of the leak check too.
        e.releaseRenderTarget(e.getRenderTarget());
        e.draw(framebuffer);
        e.unload();
    };
    // Clears out the fixture's painter first, so it is not counted in the live objects.
    e.unload(); // the fixture's own painter
    scene();    // warms up what lives for the whole run (the 2D graphics' pipelines)
    // Counted after one warm-up scene. A hundred more scenes must leave the number of live GL
    // objects unchanged.
    const int64_t start = kha::GlObject::liveCount();
    for (int32_t k = 0; k < 100; ++k)
    {
        scene();
    }
    EXPECT_EQ(start, kha::GlObject::liveCount());
}

TEST_F(GEngineTest, AFilteredLayerLeavesItsChildrenToTheFilter)
{
    auto layer = std::make_shared<Layer>();
    auto child = quad(solidTexture(kRed), -640, -360, 1280, 720);
    layer->addChild(child);
    // A filter without passes draws nothing, not even the children.
    layer->filter =
        std::make_shared<com::gEngine::Filter>(std::vector<std::shared_ptr<com::gEngine::painters::IPainter>>{});
    GEngine::i->mStage->addChild(layer);
    clearBuffer();
    // The layer's children draw only through its filter, and a filter with no passes draws
    // nothing.
    EXPECT_EQ(0, renderStage());
    EXPECT_EQ(kBlack, bufferPixel(640, 360));
    layer->filter.reset();
    EXPECT_EQ(1, renderStage());
    EXPECT_EQ(kRed, bufferPixel(640, 360));
}

TEST_F(GEngineTest, NewRectanglesCoverTheirSizeInTheirColour)
{
    auto rectangle = GEngine::i->getNewRectangle(200, 30);
    rectangle->setColor(255, 0, 0);
    GEngine::i->mStage->addChild(rectangle);
    clearBuffer();
    renderStage();
    // The rectangle starts at the world origin, which is screen centre (640, 360), and covers 200
    // by 30. The probes sit 1 pixel inside and outside its far edges.
    EXPECT_EQ(kRed, bufferPixel(641, 361));
    EXPECT_EQ(kRed, bufferPixel(839, 389));
    EXPECT_EQ(kBlack, bufferPixel(841, 361));
    EXPECT_EQ(kBlack, bufferPixel(641, 391));
}

// A frame sets only the GL state that changes: over frames of a filtered layer, sprites of two textures on either
// side of it and the debug line, no call asks GL for what it holds already. The first frame meets the state that
// GL set itself at the start, and the filter's target is made in it.
TEST_F(GEngineTest, FramesSetNoGlStateThatGlHolds)
{
    GEngine::setFont(dejaVu());
    auto filtered = std::make_shared<Layer>();
    filtered->addChild(quad(solidTexture(kGreen), -600, -300, 400, 300));
    filtered->filter = std::make_shared<com::gEngine::Filter>(
        std::vector<std::shared_ptr<com::gEngine::painters::IPainter>>{com::gEngine::shaders::ShMirage::create()});
    GEngine::i->mStage->addChild(quad(solidTexture(kBlue), 300, 100, 100, 100));
    GEngine::i->mStage->addChild(filtered);
    GEngine::i->mStage->addChild(quad(solidTexture(kRed), -100, -50, 200, 100));
    // Recording starts at frame 1, so the first frame's setup, including the filter's target, is
    // not counted.
    std::optional<kit::RedundantGlCalls> redundant;
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        if (frame == 1)
        {
            redundant.emplace();
        }
        now += 0.5;
        GEngine::i->draw(framebuffer);
        // Red covers 540 to 740 and 310 to 410, blue 940 to 1040 and 460 to 560, and green 40 to
        // 440 and 60 to 360. Each probe falls inside only its own quad, so all three groups must
        // still draw.
        EXPECT_EQ(bufferPixel(640, 360), kRed);
        EXPECT_EQ(bufferPixel(990, 460), kBlue);
        EXPECT_EQ(bufferPixel(240, 210), kGreen);
        kha::GpuDevice::i->present();
    }
    // No recorded call may set GL state to a value that GL already held.
    EXPECT_THAT(redundant->calls(), testing::IsEmpty());
}
