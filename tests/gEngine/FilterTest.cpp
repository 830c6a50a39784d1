/*
 * Checks how Filter splits a painter list into passes and how filtered groups and sprites draw
 * through pooled render targets. The constructor tests build Filter objects directly and read
 * renderPass. The drawing tests set TimeManager::time, draw a Layer or sprite, call finish, then
 * probe buffer pixels, GEngine::drawCount and the render target pool. Each drawing test also
 * checks that the pool is free afterwards and that the canvas is back on the temp buffer.
 * TimeManager::time is a static that the mirage reads, so the fixture resets it to 0 before and
 * after each test.
 */
#include "RenderFixture.h"

#include "com/TimeManager.h"
#include "com/gEngine/Filter.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/shaders/ShDontRender.h"
#include "com/gEngine/shaders/ShMirage.h"
#include "com/gEngine/shaders/ShRender.h"
#include "com/helpers/MinMax.h"
#include "kit/RenderTargets.h"
#include "lang/Error.h"

#include <functional>

using com::TimeManager;
using com::gEngine::Filter;
using com::gEngine::display::BasicSprite;
using com::gEngine::display::Layer;
using com::gEngine::painters::IPainter;
using com::gEngine::shaders::ShDontRender;
using com::gEngine::shaders::ShMirage;
using com::gEngine::shaders::ShRender;
using com::helpers::MinMax;
using kha::graphics4::TextureFilter;
using namespace sprites;

namespace
{

// The renderer at the game's virtual size, where the mirage's shift reaches whole pixels.
class FilterTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        // Buffer size equals the virtual size, so one virtual pixel is one buffer pixel and the
        // expected columns below are exact.
        startEngine(1280, 720);
        TimeManager::time = 0;
    }
    void TearDown() override
    {
        // Reset before the base teardown, so a later test never starts with a time left over from
        // this one.
        TimeManager::time = 0;
        RenderFixture::TearDown();
    }

    // A sprite of a two-texel texture stretched over width by height pixels: left half a, right half b.
    static std::shared_ptr<BasicSprite> split(kit::Rgba a, kit::Rgba b, float width, float height)
    {
        auto sprite = std::make_shared<BasicSprite>(picture(addTexture(2, 1, {a, b}), width, height));
        // Point filtering keeps the two texels apart, so the colour changes within one pixel at
        // the middle of the sprite instead of blending over a gradient.
        sprite->textureFilter = TextureFilter::PointFilter;
        return sprite;
    }

    // First pixel of row y, from x = 600 on, that is green.
    int32_t firstGreen(int32_t y) const
    {
        // The scan window 600 to 699 covers the few pixels the mirage moves the edge away from
        // 640. -1 means no green pixel was found there.
        for (int32_t x = 600; x < 700; ++x)
        {
            if (at(x, y) == kGreen)
            {
                return x;
            }
        }
        return -1;
    }
};

// Turns a braced list of painters into the vector that Filter's constructor takes, so calls can
// pass ShMirage::create() results inline.
std::vector<std::shared_ptr<IPainter>> painterList(std::initializer_list<std::shared_ptr<IPainter>> list)
{
    return list;
}

} // namespace

TEST_F(FilterTest, PainterListBuildsPasses)
{
    const std::shared_ptr<IPainter> a = ShMirage::create();
    const std::shared_ptr<IPainter> b = ShMirage::create();
    const std::shared_ptr<IPainter> c = ShMirage::create();
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<IPainter>> list;
        std::vector<std::pair<size_t, bool>> passes; // painters, renderAtEnd
    };
    // Markers split the list and are not counted as painters. In {a, b, ShDontRender, c} the
    // marker closes a first pass of two painters that does not end on the screen, and c forms a
    // last pass that does. An empty list gives no pass at all.
    const Case cases[] = {
        {"none", {}, {}},
        {"one painter", {a}, {{1, true}}},
        {"don't render between", {a, b, ShDontRender::create(), c}, {{2, false}, {1, true}}},
        {"render marker", {a, ShRender::create(), b}, {{1, true}, {1, true}}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Filter filter(testCase.list);
        ASSERT_EQ(filter.renderPass.size(), testCase.passes.size());
        for (size_t k = 0; k < testCase.passes.size(); ++k)
        {
            EXPECT_EQ(filter.renderPass[k]->filters.size(), testCase.passes[k].first);
            EXPECT_EQ(filter.renderPass[k]->renderAtEnd, testCase.passes[k].second);
        }
    }
    // The second pass holds c itself, not the marker that came before it.
    EXPECT_EQ(Filter({a, b, ShDontRender::create(), c}).renderPass[1]->filters[0], c);
}

TEST_F(FilterTest, PassListsThatCannotEndOnTheScreenAreRefused)
{
    const std::shared_ptr<IPainter> a = ShMirage::create();
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<IPainter>> list;
        const char* message;
    };
    const char* const emptyPass = "filter pass closed by a marker holds no painter";
    const char* const pooled = "filter's last pass ends with ShDontRender and would leave drawing on a pooled target";
    // A marker that closes a pass with no painter is refused, and so is a last pass that stays on
    // a pooled target. Every list here must throw lang::Error with exactly this message.
    const Case cases[] = {
        {"render alone", {ShRender::create()}, emptyPass},
        {"don't render alone", {ShDontRender::create()}, emptyPass},
        {"two markers", {a, ShRender::create(), ShRender::create()}, emptyPass},
        {"ends on a pooled target", {a, ShDontRender::create()}, pooled},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        try
        {
            Filter filter(testCase.list);
            // Reached only if the constructor accepted a list that should have been refused.
            FAIL() << "no error";
        }
        catch (const lang::Error& error)
        {
            EXPECT_STREQ(error.what(), testCase.message);
        }
    }
}

TEST_F(FilterTest, MirageShiftsRowsWithTimeAndReturnsItsTarget)
{
    // Rows 400 to 719 hold red left of x = 640 and green right of it; the rest stays blue.
    auto layer = std::make_shared<Layer>();
    // The same constructor form is used in the whole-screen test below, and the blue probe at
    // (640, 100) shows that the pass covers more than the sprite.
    layer->filter = std::make_shared<Filter>(painterList({ShMirage::create()}), 0, 0, 0, 0, false);
    auto sprite = split(kRed, kGreen, 1280, 320);
    sprite->y = 400;
    layer->addChild(sprite);

    // The shift is v * 0.003 * sin(6 t) * sin(3 t) of the width: it grows down the screen and turns with t.
    struct Case
    {
        double time;
        int32_t upperRow; // row 410
        int32_t lowerRow; // row 710
    };
    // At t = 0 both sines are zero, so the edge stays at column 640 on both rows. At the other
    // times, row 710 moves further than row 410 because the shift grows with v.
    const Case cases[] = {{0.0, 640, 640}, {0.35, 638, 637}, {0.7, 642, 643}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.time);
        TimeManager::time = testCase.time;
        clearBuffer(kha::Color(kha::Color::Blue));
        // drawCount is static and keeps adding up across cases, so it is reset before each draw.
        GEngine::drawCount = 0;
        draw(*layer);
        finish();
        EXPECT_EQ(firstGreen(410), testCase.upperRow);
        EXPECT_EQ(firstGreen(710), testCase.lowerRow);
        EXPECT_EQ(at(0, 410), kRed);
        EXPECT_EQ(at(1279, 710), kGreen);
        EXPECT_EQ(at(640, 100), kBlue) << "what the filter's transparent clear covers shows through";
        EXPECT_EQ(at(0, 399), kBlue);
        EXPECT_EQ(GEngine::drawCount, 2) << "the group's batch and the pass";
        // A single pass needs only one pooled target, and that target is used again on each case
        // instead of being added to.
        EXPECT_EQ(GEngine::i->renderTargetPool.targets.size(), 1u);
        EXPECT_TRUE(kit::renderTargetPoolIsFree());
        // After the pass, the canvas must be back on the temp buffer so that later drawing goes to
        // the screen.
        EXPECT_EQ(GEngine::i->currentCanvasId(), GEngine::i->mTempBufferID);
    }
}

TEST_F(FilterTest, WholeScreenFilterCoversTheScreenWhateverTheBufferSize)
{
    auto layer = std::make_shared<Layer>();
    layer->addChild(split(kWhite, kWhite, 1280, 720));
    // Probes the corners and the far edge midpoints in buffer pixels, so a pass sized for a
    // different buffer would leave blue showing at one of them.
    const auto drawAndProbe = [&](int32_t width, int32_t height)
    {
        SCOPED_TRACE(testing::Message() << width << " by " << height);
        clearBuffer(kha::Color(kha::Color::Blue));
        draw(*layer);
        finish();
        EXPECT_EQ(at(0, 0), kWhite);
        EXPECT_EQ(at(width - 1, height - 1), kWhite);
        EXPECT_EQ(at(width / 2, height - 1), kWhite);
        EXPECT_EQ(at(width - 1, height / 2), kWhite);
    };
    // Built on a buffer smaller and on one larger than the virtual screen, then drawn after a resize.
    for (auto [width, height] : {std::pair{640, 360}, std::pair{1920, 1080}})
    {
        // The filter is rebuilt after each buffer change, then drawn once at that size and once
        // after a resize to 1000 by 500. This covers a filter made on a buffer both smaller and
        // larger than the one it is finally drawn on.
        GEngine::i->createBuffer(width, height);
        GEngine::i->adjustRenderTargets();
        layer->filter = std::make_shared<Filter>(painterList({ShMirage::create()}), 0, 0, 0, 0, false);
        drawAndProbe(width, height);
        GEngine::i->createBuffer(1000, 500);
        GEngine::i->adjustRenderTargets();
        drawAndProbe(1000, 500);
    }
}

TEST_F(FilterTest, FilterOnASingleSprite)
{
    auto sprite = split(kRed, kGreen, 64, 32);
    sprite->x = 100;
    sprite->y = 200;
    sprite->filter = std::make_shared<Filter>(painterList({ShMirage::create()}));
    // The first drawing has no earlier bounds: the passes cover the screen. The second uses the bounds.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        clearBuffer(kha::Color(kha::Color::Blue));
        GEngine::drawCount = 0;
        draw(*sprite);
        // Both draws have already happened before finish, so the pass must flush its own batch
        // rather than leave it for finish.
        EXPECT_EQ(GEngine::drawCount, 2) << "the sprite into the pooled target, then the pass";
        finish();
        EXPECT_EQ(GEngine::drawCount, 2) << "nothing left in the batch";
        EXPECT_EQ(at(100, 200), kRed);
        // The sprite covers columns 100 to 163 and rows 200 to 231. These probes are its last
        // pixel, and the next two are just outside its top-left and bottom-right edges.
        EXPECT_EQ(at(163, 231), kGreen);
        EXPECT_EQ(at(99, 200), kBlue);
        EXPECT_EQ(at(164, 232), kBlue);
        EXPECT_TRUE(kit::renderTargetPoolIsFree());
        EXPECT_EQ(GEngine::i->currentCanvasId(), GEngine::i->mTempBufferID);
    }
    // drawArea keeps the sprite's bounds from the last draw: 100 + 0 on x and 200 + 32 = 232 on y.
    EXPECT_EQ(sprite->filter->drawArea.min.x, 100.0f);
    EXPECT_EQ(sprite->filter->drawArea.max.y, 232.0f);

    // A filter without passes leaves the sprite's drawing as it is.
    sprite->filter = std::make_shared<Filter>(painterList({}));
    GEngine::drawCount = 0;
    draw(*sprite);
    finish();
    // One draw: the sprite alone, with no pooled target and no pass.
    EXPECT_EQ(GEngine::drawCount, 1);
    EXPECT_EQ(at(100, 200), kRed);
}

// Code may edit a filter's passes after building it: a pass left without painters is no pass, and passes edited to end
// on a pooled target give it back and return to the screen, showing nothing of the picture.
TEST_F(FilterTest, EditedPassesEndOnTheScreenWithTheirTargetsBack)
{
    using com::gEngine::shaders::RenderPass;
    struct Case
    {
        const char* name;
        std::function<void(Filter&)> edit;
        bool shown;
        int32_t draws;
    };
    // Emptying the only pass leaves no pass, so the sprite is drawn straight (1 draw). An added
    // empty pass is skipped after the real one (2 draws). A last pass turned to renderAtEnd =
    // false still draws, but nothing reaches the screen, and its target still goes back to the
    // pool.
    const Case cases[] = {
        {"its one pass emptied of painters", [](Filter& filter) { filter.renderPass[0]->filters.clear(); }, true, 1},
        {"a pass without painters added",
         [](Filter& filter) { filter.renderPass.push_back(std::make_shared<RenderPass>(painterList({}), true)); }, true,
         2},
        {"its last pass ending on a pooled target", [](Filter& filter) { filter.renderPass[0]->renderAtEnd = false; },
         false, 2},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        auto sprite = split(kRed, kGreen, 64, 32);
        sprite->x = 100;
        sprite->y = 200;
        sprite->filter = std::make_shared<Filter>(painterList({ShMirage::create()}));
        // The edit is made after construction, so it gets past the constructor's checks on the
        // pass list.
        testCase.edit(*sprite->filter);
        clearBuffer(kha::Color(kha::Color::Blue));
        GEngine::drawCount = 0;
        draw(*sprite);
        finish();
        EXPECT_EQ(GEngine::drawCount, testCase.draws);
        EXPECT_EQ(at(100, 200), testCase.shown ? kRed : kBlue);
        EXPECT_EQ(at(163, 231), testCase.shown ? kGreen : kBlue);
        EXPECT_TRUE(kit::renderTargetPoolIsFree());
        EXPECT_EQ(GEngine::i->currentCanvasId(), GEngine::i->mTempBufferID);
    }
}

TEST_F(FilterTest, GroupThatDrewNothingDrawsNoPass)
{
    struct Case
    {
        const char* name;
        bool visible;
        float childX;
    };
    // The invisible child draws nothing. The child at x = 500 lies outside the 0 to 100 clip and
    // draws only its own batch into the target. In neither case does a pass run or anything reach
    // the screen.
    const Case cases[] = {{"invisible child", false, 10}, {"child outside the clip", true, 500}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        auto clip = std::make_shared<Layer>();
        clip->set_drawArea(std::make_shared<MinMax>(MinMax::from(0, 0, 100, 100)));
        auto filtered = std::make_shared<Layer>();
        filtered->filter = std::make_shared<Filter>(painterList({ShMirage::create()}));
        auto child = split(kRed, kRed, 50, 50);
        child->visible = testCase.visible;
        child->x = testCase.childX;
        filtered->addChild(child);
        clip->addChild(filtered);

        clearBuffer(kha::Color(kha::Color::Blue));
        GEngine::drawCount = 0;
        draw(*clip);
        finish();
        EXPECT_EQ(GEngine::drawCount, testCase.visible ? 1 : 0) << "at most the child's batch, into the target";
        EXPECT_EQ(at(20, 20), kBlue);
        EXPECT_EQ(at(510, 20), kBlue);
        EXPECT_TRUE(kit::renderTargetPoolIsFree());
        EXPECT_EQ(GEngine::i->currentCanvasId(), GEngine::i->mTempBufferID);
    }
}

TEST_F(FilterTest, TwoPaintersInAPassHandTheirTargetsBack)
{
    auto layer = std::make_shared<Layer>();
    layer->filter = std::make_shared<Filter>(painterList({ShMirage::create(), ShMirage::create()}));
    auto sprite = split(kRed, kGreen, 100, 50);
    sprite->x = 20;
    sprite->y = 30;
    layer->addChild(sprite);
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        clearBuffer(kha::Color(kha::Color::Blue));
        GEngine::drawCount = 0;
        draw(*layer);
        finish();
        // The first painter writes into a second pooled target, which the second painter then
        // draws to the screen. That makes three draws and needs two targets.
        EXPECT_EQ(GEngine::drawCount, 3) << "the group, the first painter into a second target, the second painter";
        EXPECT_EQ(at(20, 30), kRed);
        EXPECT_EQ(at(119, 79), kGreen);
        EXPECT_EQ(at(19, 30), kBlue);
        EXPECT_EQ(at(120, 80), kBlue);
        // Two targets on both frames shows that the second frame used the first frame's targets
        // instead of adding more.
        EXPECT_EQ(GEngine::i->renderTargetPool.targets.size(), 2u) << "targets are reused frame after frame";
        EXPECT_TRUE(kit::renderTargetPoolIsFree());
    }
}

TEST_F(FilterTest, EnclosingClipLimitsTheDrawnAreaInVirtualPixels)
{
    // At 1920 by 1080 each virtual pixel covers 1.5 buffer pixels. The clip's 640 by 360 therefore
    // ends at buffer column 960 and row 540.
    GEngine::i->createBuffer(1920, 1080);
    auto clip = std::make_shared<Layer>();
    clip->set_drawArea(std::make_shared<MinMax>(MinMax::from(0, 0, 640, 360)));
    auto filtered = std::make_shared<Layer>();
    filtered->filter = std::make_shared<Filter>(painterList({ShMirage::create()}));
    auto child = split(kRed, kGreen, 100, 100);
    child->x = 600;
    child->y = 300;
    filtered->addChild(child);
    clip->addChild(filtered);
    clearBuffer(kha::Color(kha::Color::Blue));
    draw(*clip);
    finish();
    const MinMax& area = filtered->filter->drawArea;
    // drawArea holds virtual pixels: the child's 600 to 700 and 300 to 400, cut by the clip to 640
    // and 360.
    EXPECT_EQ(area.min.x, 600.0f);
    EXPECT_EQ(area.min.y, 300.0f);
    EXPECT_EQ(area.max.x, 640.0f);
    EXPECT_EQ(area.max.y, 360.0f);
    // Buffer pixels are 1.5 virtual ones: the child's red shows up to the clip's edge at 960, 540.
    EXPECT_EQ(at(901, 451), kRed);
    // The child's red left half spans virtual x 600 to 650, so all of it up to the clip edge at
    // 640 is red. That edge lands at buffer column 960, with 601 * 1.5 giving the 901 probed
    // above.
    EXPECT_EQ(at(959, 539), kRed);
    EXPECT_EQ(at(961, 539), kBlue);
    EXPECT_EQ(at(959, 541), kBlue);
    EXPECT_TRUE(kit::renderTargetPoolIsFree());
}
