#include "swf/SwfGpuFixture.h"

#include "com/TimeManager.h"
#include "com/framework/Simulation.h"
#include "com/framework/utils/State.h"
#include "com/gEngine/Filter.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/shaders/ShMirage.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/display/Button.h"
#include "extraSwf/display/KeyIndex.h"
#include "kha/Assets.h"
#include "kha/Framebuffer.h"
#include "kha/audio2/Audio1.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kit/HandClock.h"
#include "kit/HandLoop.h"
#include "kit/HeadlessPlatform.h"
#include "kit/InputDevices.h"
#include "kit/RenderTargets.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace swfgpu;
using authoring::Matrix;
using authoring::Movie;
using com::framework::utils::Input;
using extraSwf::display::Button;
using kha::math::FastMatrix4;

namespace
{

constexpr int32_t kButton = 8;
constexpr int32_t kDotClip = 20;
constexpr int32_t kPanel = 21;

// The button symbol: up shows a red 40 by 40 square placed by upPlacement, which is also the hit area; over shows a
// green one and a marker clip named "glow". And a clip of the red square alone.
void defineButtonAndDot(Movie& movie, Matrix upPlacement)
{
    movie.defineShape(1, rectShape(0, 0, 40, 40, rgba(255, 0, 0)));
    movie.defineShape(2, rectShape(0, 0, 40, 40, rgba(0, 255, 0)));
    authoring::Timeline glow;
    glow.place(1, 2, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(5, glow);
    authoring::ButtonRecord up;
    up.up = up.hit = true;
    up.id = 1;
    up.matrix = upPlacement;
    authoring::ButtonRecord over;
    over.over = true;
    over.id = 2;
    authoring::ButtonRecord marker;
    marker.over = true;
    marker.id = 5;
    marker.depth = 2;
    movie.defineButton(kButton, {up, over, marker});
    authoring::Timeline dot;
    dot.place(1, 1, Matrix::translate(0, 0)).showFrame();
    movie.defineSprite(kDotClip, dot);
}

// The button at (100, 100) of the main timeline. After it, at depths 2 to dots + 1, a dot each, 10 pixels apart;
// with dots, a second frame drops those at odd depths.
Movie buttonMovie(Matrix upPlacement = Matrix::translate(0, 0), int32_t dots = 0)
{
    Movie movie;
    defineButtonAndDot(movie, upPlacement);
    movie.main().place(1, kButton, Matrix::translate(100, 100), "button");
    for (int32_t depth = 2; depth <= dots + 1; ++depth)
    {
        movie.main().place(depth, kDotClip, Matrix::translate(10.0 * depth, 300));
    }
    movie.main().showFrame();
    if (dots > 0)
    {
        for (int32_t depth = 3; depth <= dots + 1; depth += 2)
        {
            movie.main().remove(depth);
        }
        movie.main().showFrame();
    }
    return movie;
}

// The button at (100, 100) inside a clip named "panel", with a dot named "dot" below it; the panel's second frame
// drops the button, and the main timeline's second frame drops the panel.
Movie panelMovie()
{
    Movie movie;
    defineButtonAndDot(movie, Matrix::translate(0, 0));
    authoring::Timeline panel;
    panel.place(1, kButton, Matrix::translate(0, 0), "button").place(2, kDotClip, Matrix::translate(0, 100), "dot");
    panel.showFrame().remove(1).showFrame();
    movie.defineSprite(kPanel, panel);
    movie.main().place(1, kPanel, Matrix::translate(100, 100), "panel").showFrame().remove(1).showFrame();
    return movie;
}

// count buttons over one another at (100, 100) of the main timeline, at depths 1 to count: the last on top.
Movie stackedButtonsMovie(int32_t count)
{
    Movie movie;
    defineButtonAndDot(movie, Matrix::translate(0, 0));
    for (int32_t depth = 1; depth <= count; ++depth)
    {
        movie.main().place(depth, kButton, Matrix::translate(100, 100));
    }
    movie.main().showFrame();
    return movie;
}

// Button 9 at (100, 100) of the main timeline, named "button": its up, over and hit states show the red square, and its
// up and over states hold the button of defineButtonAndDot over it.
Movie nestedButtonsMovie()
{
    Movie movie;
    defineButtonAndDot(movie, Matrix::translate(0, 0));
    authoring::ButtonRecord face;
    face.up = face.over = face.hit = true;
    face.id = 1;
    authoring::ButtonRecord inner;
    inner.up = inner.over = true;
    inner.id = kButton;
    inner.depth = 2;
    movie.defineButton(9, {face, inner});
    movie.main().place(1, 9, Matrix::translate(100, 100), "button").showFrame();
    return movie;
}

// The buttons among the clip's children, in drawing order.
std::vector<std::shared_ptr<Button>> buttonsOf(const Sprite& clip)
{
    std::vector<std::shared_ptr<Button>> buttons;
    for (const auto& child : clip.children)
    {
        if (auto button = std::dynamic_pointer_cast<Button>(child))
        {
            buttons.push_back(std::move(button));
        }
    }
    return buttons;
}

// A filter of one mirage pass; at time 0 the mirage shifts nothing, so the pass draws the picture as it is.
std::shared_ptr<com::gEngine::Filter> mirage()
{
    return std::make_shared<com::gEngine::Filter>(
        std::vector<std::shared_ptr<com::gEngine::painters::IPainter>>{com::gEngine::shaders::ShMirage::create()});
}

// What a click's callback saw, kept outside it: the callback may destroy itself.
std::weak_ptr<const std::string> gCapture;
bool gCaptureHeld = false;
int32_t gCalls = 0;

class Buttons : public SwfGpuTest
{
protected:
    void startWindow(int32_t width, int32_t height, const Movie& movie = buttonMovie())
    {
        start(width, height);
        load("ui", movie);
        clip = show("ui");
        button = std::dynamic_pointer_cast<Button>(clip->getMovieClip("button"));
        ASSERT_NE(nullptr, button);
        // As the simulation's tick sets it: virtual size over window size.
        Input::i->screenScale.setTo(1280.0f / static_cast<float>(width), 720.0f / static_cast<float>(height));
        windowScale = static_cast<double>(width) / 1280;
    }

    // The panel movie on a fresh renderer, both timelines stopped: the panel, and its button in button.
    std::shared_ptr<Sprite> startPanel()
    {
        start(1280, 720);
        load("panel", panelMovie());
        clip = show("panel");
        clip->timeline.stop();
        std::shared_ptr<Sprite> panel = clip->getMovieClip("panel");
        panel->timeline.stop();
        button = std::dynamic_pointer_cast<Button>(panel->getMovieClip("button"));
        return panel;
    }

    // One displayed frame as the simulation draws it (the final copy and the debug line included), then the buffer
    // read back.
    void drawFrame()
    {
        GEngine::i->draw(std::make_shared<kha::Framebuffer>(0));
        pixels = GEngine::i->mTempBuffer->readPixels();
    }

    // The panel movie's square at (120, 120) in the colour and its dot at (120, 220), with black between, drawn by a
    // frame that ends on the screen with every pooled target back.
    void expectThePanelOnTheScreen(kit::Rgba square = kRed)
    {
        EXPECT_EQ(square, at(120, 120)) << "the square";
        EXPECT_EQ(kRed, at(120, 220)) << "the dot";
        EXPECT_EQ(kBlack, at(120, 160));
        EXPECT_EQ(GEngine::i->mTempBufferID, GEngine::i->currentCanvasId()) << "the frame ends on the screen";
        EXPECT_TRUE(kit::renderTargetPoolIsFree()) << "every pooled target is back";
    }

    // Clicks the panel's button, whose callback makes the change, then checks the two frames after it. The fixture
    // lets the button go: the callback may drop it.
    void clickAndExpectThePanel(const std::function<void()>& change, kit::Rgba square = kRed)
    {
        button->onMouseClick = [&change](Button&) { change(); };
        button.reset();
        mouseAt(120, 120);
        renderStage();
        releaseAt(120, 120);
        for (const char* which : {"the frame after the click", "the next frame"})
        {
            SCOPED_TRACE(which);
            renderStage();
            expectThePanelOnTheScreen(square);
            Input::i->update();
        }
    }

    // A press and a release of the left button over the virtual-screen point, as the platform reports them: the
    // release clicks what the last render drew there.
    void releaseAt(double x, double y) const
    {
        auto& mouse = *kha::input::Mouse::get();
        const auto windowX = static_cast<int32_t>(x * windowScale);
        const auto windowY = static_cast<int32_t>(y * windowScale);
        mouse.sendDownEvent(0, windowX, windowY);
        mouse.sendUpEvent(0, windowX, windowY);
    }

    // The mouse over the virtual-screen point, in window pixels.
    void mouseAt(double x, double y)
    {
        Input::i->mMousePosition.setTo(static_cast<float>(x * windowScale), static_cast<float>(y * windowScale));
    }

    // One frame: a render pass, the input's end of frame, then a tick.
    void frame()
    {
        renderStage();
        Input::i->update();
        clip->update(1.0 / 60);
    }

    std::shared_ptr<Sprite> clip;
    std::shared_ptr<Button> button;
    double windowScale = 1;
};

// A state of the simulation that runs the test's hooks.
class HookedState : public com::framework::utils::State
{
public:
    std::function<void()> onInit;
    std::function<void()> onUpdate;

    void init() override { onInit(); }
    void update(double dt) override
    {
        onUpdate();
        State::update(dt);
    }
};

// A movie shown by the first state of the simulation, on a hand clock at the refresh rate given. Input arrives
// through the platform's devices, and each pass runs the due ticks and the render, as the loop does.
class ButtonsInTheLoop : public Buttons, protected kit::HandLoop
{
protected:
    void TearDown() override
    {
        com::framework::Simulation::i.reset();
        com::soundLib::SoundManager::stopMusic();
        kha::audio2::Audio1::reset();
        Buttons::TearDown();
    }

    // A fresh game whose state shows the movie, then passes until the scheduler's averaging has settled. At 120 Hz
    // every other pass then runs no tick.
    void startAt(
        int32_t rate, std::function<void()> onTick = [] {}, const Movie& movie = buttonMovie())
    {
        makeGame(rate, std::move(onTick), movie);
        for (int32_t count = 0; count < 6; ++count)
        {
            pass();
        }
    }

    // A fresh game whose first pass will load the state that shows the movie; onTick runs at every update of the
    // state.
    void makeGame(
        int32_t rate, std::function<void()> onTick = [] {}, const Movie& movie = buttonMovie())
    {
        start(1280, 720);
        refreshRate = rate;
        shownButtonClicks = 0;
        kit::resetInputDevices();
        kha::Assets::reset();
        kit::declareDebugFont();
        startLoop(rate);
        com::framework::Simulation::create(
            [this, onTick = std::move(onTick), movie]
            {
                auto state = std::make_shared<HookedState>();
                state->onInit = [this, &screen = *state, movie] { showOn(*screen.stage, movie); };
                state->onUpdate = onTick;
                return state;
            },
            1280, 720, 1);
    }

    // One pass of the loop.
    void pass()
    {
        runTicks(1.0 / refreshRate);
        com::framework::Simulation::i->onRender(framebuffers);
    }

    // A press and a release of the left button over the button, as the platform reports them between passes.
    void clickOverTheButton() const { releaseAt(120, 120); }

    // Clicks of the button the state shows, until a test gives it a callback of its own.
    int32_t shownButtonClicks = 0;

private:
    void showOn(com::gEngine::display::Stage& stage, const Movie& movie)
    {
        root = std::make_shared<com::gEngine::display::Layer>();
        root->x = -640;
        root->y = -360;
        stage.addChild(root);
        load("ui", movie);
        clip = show("ui");
        button = std::dynamic_pointer_cast<Button>(clip->getMovieClip("button"));
        if (button)
        {
            button->onMouseClick = [this](Button&) { ++shownButtonClicks; };
        }
    }

    int32_t refreshRate = 120;
};

} // namespace

TEST_F(Buttons, HoverShowsTheOverFrameUnderTheMouseAtEveryWindowScale)
{
    const struct
    {
        const char* where;
        double x;
        double y;
        int32_t frame;
    } points[] = {
        {"inside", 120, 120, 1},           {"left of the square", 90, 120, 0},
        {"on the left edge", 100, 120, 0}, {"inside near the far corner", 139, 139, 1},
        {"below the square", 120, 141, 0},
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}})
    {
        SCOPED_TRACE(width);
        startWindow(width, height);
        EXPECT_EQ(0, button->timeline.currentFrame);
        for (const auto& p : points)
        {
            SCOPED_TRACE(p.where);
            mouseAt(p.x, p.y);
            frame();
            EXPECT_EQ(p.frame, button->timeline.currentFrame);
            EXPECT_FALSE(button->timeline.playing);
            EXPECT_EQ(p.frame == 1 ? 1 : 0, button->totalChildren()) << "the over frame's marker";
            renderStage();
            EXPECT_EQ(p.frame == 1 ? kGreen : kRed, at(110, 110));
        }
    }
}

// What a callback changes in itself, a counter or a toggle, lasts from click to click, also in a callback that another
// one wraps.
TEST_F(Buttons, ACallbackKeepsItsOwnStateFromClickToClick)
{
    startWindow(1280, 720);
    int32_t seen = 0;
    const auto counting = [&seen, clicks = 0](Button&) mutable { seen = ++clicks; };
    const struct
    {
        const char* what;
        std::function<void()> setUp;
    } cases[] = {
        {"a counter in the callback", [&] { button->onMouseClick = counting; }},
        {"a callback that wraps the counter",
         [&]
         {
             button->onMouseClick = counting;
             button->onMouseClick = [counter = button->onMouseClick](Button& clicked) { counter(clicked); };
         }},
    };
    mouseAt(120, 120);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.setUp();
        for (int32_t click = 1; click <= 3; ++click)
        {
            frame();
            releaseAt(120, 120);
            EXPECT_EQ(click, seen);
        }
    }
}

// A callback may draw the stage or a whole frame, at every click or at its first one only. Its draw does not click
// the button again, though the mouse is still released over it, and what it counts in itself is there at once.
TEST_F(Buttons, ACallbackThatDrawsIsNotCalledAgainWithinItsOwnCall)
{
    const std::function<void()> drawTheStage = [] { GEngine::i->mStage->render(); };
    const std::function<void()> drawAFrame = [] { GEngine::i->draw(std::make_shared<kha::Framebuffer>(0)); };
    const struct
    {
        const char* what;
        const std::function<void()>& draw;
        bool everyClick;
    } cases[] = {
        {"draws the stage at every click", drawTheStage, true},
        {"draws a frame at every click", drawAFrame, true},
        {"draws the stage at its first click", drawTheStage, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startWindow(1280, 720);
        int32_t seen = 0;
        int32_t draws = 0;
        button->onMouseClick = [&seen, &draws, &c, clicks = 0](Button&) mutable
        {
            seen = ++clicks;
            if (c.everyClick || clicks == 1)
            {
                ++draws;
                c.draw();
            }
        };
        mouseAt(120, 120);
        for (int32_t click = 1; click <= 3; ++click)
        {
            frame();
            releaseAt(120, 120);
            EXPECT_EQ(click, seen);
            EXPECT_EQ(c.everyClick ? click : 1, draws);
        }
    }
}

// A callback that moves itself out of its button, into a callback elsewhere or a local, or swaps or exchanges itself
// away, leaves the button without it, as an assignment does. Where it went, it counts on from where it was.
TEST_F(Buttons, ACallbackMovedOutOfItsButtonLeavesItEmpty)
{
    lang::Callback<void(Button&)> elsewhere;
    const struct
    {
        const char* what;
        std::function<void(Button&)> moveAway;
        bool keptElsewhere;
    } cases[] = {
        {"moved into a callback elsewhere", [&](Button& self) { elsewhere = std::move(self.onMouseClick); }, true},
        {"moved into a local", [](Button& self) { const auto local = std::move(self.onMouseClick); }, false},
        {"swapped with an empty callback", [&](Button& self) { std::swap(elsewhere, self.onMouseClick); }, true},
        {"exchanged for nothing", [&](Button& self) { elsewhere = std::exchange(self.onMouseClick, nullptr); }, true},
    };
    startWindow(1280, 720);
    mouseAt(120, 120);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        elsewhere = nullptr;
        int32_t seen = 0;
        button->onMouseClick = [&seen, &c, clicks = 0](Button& self) mutable
        {
            seen = ++clicks;
            if (clicks == 1)
            {
                c.moveAway(self);
            }
        };
        for (int32_t click = 1; click <= 2; ++click)
        {
            frame();
            releaseAt(120, 120);
        }
        EXPECT_EQ(1, seen) << "the second release finds the button without it";
        EXPECT_FALSE(button->onMouseClick);
        ASSERT_EQ(c.keptElsewhere, static_cast<bool>(elsewhere));
        if (c.keptElsewhere)
        {
            button->onMouseClick = std::move(elsewhere);
            EXPECT_FALSE(elsewhere);
            frame();
            releaseAt(120, 120);
            EXPECT_EQ(2, seen);
        }
    }
}

// A callback that throws keeps what it changed in itself, and the next release calls it as usual, also before another
// frame is drawn: the frame's record stays.
TEST_F(Buttons, ACallbackThatThrowsKeepsWhatItChangedInItself)
{
    startWindow(1280, 720);
    int32_t seen = 0;
    button->onMouseClick = [&seen, clicks = 0](Button&) mutable
    {
        seen = ++clicks;
        if (clicks == 1)
        {
            throw std::runtime_error("the first click fails");
        }
    };
    mouseAt(120, 120);
    renderStage();
    EXPECT_THROW(releaseAt(120, 120), std::runtime_error);
    EXPECT_EQ(1, seen);
    EXPECT_NO_THROW(releaseAt(120, 120));
    EXPECT_EQ(2, seen) << "against the same frame";
    frame();
    EXPECT_NO_THROW(releaseAt(120, 120));
    EXPECT_EQ(3, seen);
}

// A release that a callback sends waits for the callbacks of the release that runs it, then clicks what the frame
// showed, in drawing order, as every release does.
TEST_F(Buttons, AReleaseSentByACallbackIsDispatchedAfterTheOneRunning)
{
    load("ui", stackedButtonsMovie(2));
    clip = show("ui");
    const auto buttons = buttonsOf(*clip);
    std::string calls;
    buttons.at(0)->onMouseClick = [&](Button&)
    {
        calls += "lower ";
        if (calls.size() == 6)
        {
            releaseAt(120, 120);
        }
    };
    buttons.at(1)->onMouseClick = [&](Button&) { calls += "upper "; };
    renderStage();
    releaseAt(120, 120);
    EXPECT_EQ("lower upper lower upper ", calls);
}

TEST_F(Buttons, ClickCallbackRunsOncePerReleaseInside)
{
    startWindow(1280, 720);
    int32_t clicks = 0;
    button->onMouseClick = [&](Button& clicked)
    {
        EXPECT_EQ(button.get(), &clicked);
        ++clicks;
    };
    const struct
    {
        const char* what;
        double x;
        bool pressed;
        bool released;
        bool visible;
        int32_t clicks;
    } steps[] = {
        {"hovering", 120, false, false, true, 0},
        {"pressing", 120, true, false, true, 0},
        {"releasing inside", 120, false, true, true, 1},
        {"the frame after", 120, false, false, true, 1},
        {"releasing outside", 50, false, true, true, 1},
        {"releasing inside while invisible", 120, false, true, false, 2},
    };
    auto& mouse = *kha::input::Mouse::get();
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        mouseAt(s.x, 120);
        button->visible = s.visible;
        frame();
        if (s.pressed)
        {
            mouse.sendDownEvent(0, static_cast<int32_t>(s.x), 120);
        }
        if (s.released)
        {
            mouse.sendUpEvent(0, static_cast<int32_t>(s.x), 120);
        }
        EXPECT_EQ(s.clicks, clicks);
    }
    EXPECT_EQ(1, button->timeline.currentFrame) << "invisible, it still follows the mouse";
}

// The hit square sits 10 px right inside the button, so its rectangle is the parent's transform times
// the button's placement times the square's own placement, in that order: at scale 1 it spans x 110 to
// 150, at scale 2 x 220 to 300 (reversed products would give 210 to 290). A zero scale is singular:
// never inside, and no error.
TEST_F(Buttons, HitTestUsesTheParentsMatrixTimesTheHitShapesPlacement)
{
    startWindow(1280, 720, buttonMovie(Matrix::translate(10, 0)));
    const struct
    {
        float scaleX;
        double x;
        int32_t frame;
    } cases[] = {
        {1, 112, 1}, {1, 108, 0}, {1, 148, 1}, {1, 152, 0}, {2, 222, 1},
        {2, 215, 0}, {2, 298, 1}, {2, 302, 0}, {0, 0, 0},   {0, 100, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << ", x " << c.x);
        clip->scaleX = c.scaleX;
        mouseAt(c.x, 120);
        EXPECT_NO_THROW(frame());
        EXPECT_EQ(c.frame, button->timeline.currentFrame);
    }
    mouseAt(20, 20);
    EXPECT_TRUE(button->mouseInside(kha::math::FastMatrix4::identity())) << "(20, 20) is inside unscaled";
    EXPECT_FALSE(button->mouseInside(kha::math::FastMatrix4::scale(0, 1, 1)));
}

// A click's callback changes the clip that draws the button through what the clip offers, and the clip's next draw
// draws the items of its frame: each draws the first child of its symbol at its depth among the children as the
// callback left them.
TEST_F(Buttons, TheClipDrawsTheChildrenAsTheClickCallbackLeavesThem)
{
    const struct
    {
        const char* change;
        std::function<void(Sprite&)> click;
        // The button's (two once an update shows its over frame: the square and the marker's), then one for each
        // depth from 2 to 41 whose item finds a child.
        int32_t draws;
    } cases[] = {
        {"nothing", [](Sprite&) {}, 41},
        {"a jump to the frame that drops the dots at odd depths",
         [](Sprite& drawing)
         {
             drawing.timeline.gotoAndStop(1);
             drawing.update(0);
         },
         22},
        {"the dot at depth 2 moved to depth 41, before the dot there",
         [](Sprite& drawing)
         {
             drawing.children[1]->setInstaceInfo(extraSwf::swfDecoder::MovieClipProxy(
                 kDotClip, 41, std::nullopt, extraSwf::swfDecoder::PlaceType::Sprite));
         },
         40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        // More children than a clip searches through: it draws them through an index.
        startWindow(1280, 720, buttonMovie(Matrix::translate(0, 0), 40));
        ASSERT_EQ(41u, clip->children.size());
        const std::vector<std::shared_ptr<Sprite>> before = clip->children;
        button->onMouseClick = [&](Button&) { c.click(*clip); };
        mouseAt(120, 120);
        renderStage();
        releaseAt(120, 120);
        for (auto& dot : before)
        {
            dot->minMax.reset();
        }
        EXPECT_EQ(c.draws, renderStage());
        for (std::size_t k = 1; k < before.size(); ++k)
        {
            const Sprite& dot = *before[k];
            // The item of a depth draws the first child there: the moved dot takes depth 41's place.
            const auto& children = clip->children;
            const auto first = std::find_if(children.begin(), children.end(),
                                            [&](const auto& child) { return child->depth == dot.depth; });
            const bool drawn = first != children.end() && first->get() == &dot;
            EXPECT_EQ(drawn, !std::isinf(dot.minMax.min.x)) << "dot " << k;
            if (drawn)
            {
                EXPECT_FLOAT_EQ(10.0f * static_cast<float>(dot.depth), dot.minMax.min.x)
                    << "dot " << k << " is drawn where the item of its depth places it";
            }
        }
    }
}

// A click whose callback changes nothing costs the clips that draw the button no new match of their children: a
// release and a draw compare as many keys as a draw alone.
TEST_F(Buttons, AClickThatChangesNothingMatchesNoChildAgain)
{
    startWindow(1280, 720, buttonMovie(Matrix::translate(0, 0), 40));
    button->onMouseClick = [](Button&) {};
    mouseAt(120, 120);
    const auto probesOfADraw = [&](bool released)
    {
        const uint64_t before = extraSwf::display::KeyIndex::probes();
        if (released)
        {
            releaseAt(120, 120);
        }
        renderStage();
        return extraSwf::display::KeyIndex::probes() - before;
    };
    const uint64_t withoutClick = probesOfADraw(false);
    EXPECT_EQ(withoutClick, probesOfADraw(true));
}

// A one-shot button clears its callback from inside it; others replace it, or drop what draws them. The callback
// runs to its end with what it captured, and the next frame draws what the change left of the square and the dot.
TEST_F(Buttons, ACallbackMayClearOrReplaceItselfOrDropItsButtonOrTheClipsThatDrawIt)
{
    int32_t replacementCalls = 0;
    std::shared_ptr<Sprite> panel;
    const struct
    {
        const char* what;
        std::function<void(Button&)> change;
        // The draws of the next frame, then the calls of the first callback and of its replacement after a second
        // click.
        int32_t draws;
        int32_t calls;
        int32_t replacementCalls;
    } cases[] = {
        {"clears itself", [](Button& clicked) { clicked.onMouseClick = nullptr; }, 2, 1, 0},
        {"replaces itself", [&](Button& clicked) { clicked.onMouseClick = [&](Button&) { ++replacementCalls; }; }, 2, 1,
         1},
        {"drops its button",
         [&](Button&)
         {
             panel->timeline.gotoAndStop(1);
             panel->update(0);
         },
         1, 1, 0},
        {"drops the panel that draws it",
         [&](Button&)
         {
             clip->timeline.gotoAndStop(1);
             clip->update(0);
         },
         0, 1, 0},
        {"takes the clip that draws the panel off the stage and lets it go",
         [&](Button&)
         {
             clip->removeFromParent();
             clip.reset();
         },
         0, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        panel = startPanel();
        ASSERT_NE(nullptr, button);
        const std::weak_ptr<Button> watched = button;
        auto captured = std::make_shared<const std::string>("once");
        gCapture = captured;
        gCalls = 0;
        replacementCalls = 0;
        button->onMouseClick = [captured = std::move(captured), change = &c.change](Button& clicked)
        {
            ++gCalls;
            (*change)(clicked);
            // Read from outside the callback, which its change may have destroyed.
            gCaptureHeld = !gCapture.expired();
        };
        button.reset();
        mouseAt(120, 120);
        renderStage();
        releaseAt(120, 120);
        EXPECT_TRUE(gCaptureHeld) << "what the callback captured lives until it returns";
        EXPECT_EQ(1, gCalls);
        panel.reset();
        EXPECT_EQ(c.draws, renderStage()) << "the square, then the dot, as far as the change left them";
        Input::i->update();
        if (clip)
        {
            clip->update(1.0 / 60);
        }
        renderStage();
        releaseAt(120, 120);
        EXPECT_EQ(c.calls, gCalls);
        EXPECT_EQ(c.replacementCalls, replacementCalls);
        EXPECT_TRUE(gCapture.expired()) << "the first callback is gone";
        const bool dropped = std::string_view(c.what).starts_with("drops") || !clip;
        EXPECT_EQ(dropped, watched.expired()) << "a dropped button is let go";
    }
}

// A callback may clear, give or replace the filter of the clip that draws its button, or of the layer that draws that
// clip: the frames after it draw with the new filters, show the square and the dot and end on the screen with every
// pooled target back.
TEST_F(Buttons, ACallbackMayChangeTheFiltersOfWhatDrawsIt)
{
    com::TimeManager::time = 0;
    std::shared_ptr<Sprite> panel;
    const struct
    {
        const char* what;
        bool panelFiltered;
        bool layerFiltered;
        std::function<void()> change;
    } cases[] = {
        {"clears the panel's filter", true, false, [&] { panel->filter = nullptr; }},
        {"gives the panel a filter", false, false, [&] { panel->filter = mirage(); }},
        {"replaces the panel's filter", true, false, [&] { panel->filter = mirage(); }},
        {"clears the layer's filter", false, true, [&] { root->filter = nullptr; }},
        {"replaces the layer's filter", true, true, [&] { root->filter = mirage(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        panel = startPanel();
        ASSERT_NE(nullptr, button);
        panel->filter = c.panelFiltered ? mirage() : nullptr;
        root->filter = c.layerFiltered ? mirage() : nullptr;
        clickAndExpectThePanel(c.change);
        panel.reset();
    }
}

// One filter may serve nested draws, a layer and what it draws, and the clips a callback hands it to. A callback that
// updates and draws the stage, or empties the filter's passes or the painters of a pass, changes the draws after it; a
// pass left without painters draws nothing.
TEST_F(Buttons, OneFilterServesNestedDrawsWhateverACallbackDoesToIt)
{
    com::TimeManager::time = 0;
    std::shared_ptr<com::gEngine::Filter> glow;
    std::shared_ptr<Sprite> panel;
    bool redrawn = false;
    const struct
    {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> change;
        // The stage's update in the callback shows the button's over frame.
        kit::Rgba square;
    } cases[] = {
        {"on the clip and on the panel it draws", [&] { clip->filter = panel->filter = glow; }, [] {}, kRed},
        {"on the layer, the clip and the panel", [&] { root->filter = clip->filter = panel->filter = glow; }, [] {},
         kRed},
        {"handed by the callback from the clip to the panel", [&] { clip->filter = glow; },
         [&] { panel->filter = clip->filter; }, kRed},
        {"handed by the callback from the clip to the dot drawn after the button", [&] { clip->filter = glow; },
         [&] { panel->getMovieClip("dot")->filter = clip->filter; }, kRed},
        {"on the clip, whose draw the callback updates and draws the stage within", [&] { clip->filter = glow; },
         [&]
         {
             if (!std::exchange(redrawn, true))
             {
                 GEngine::i->mStage->update(0);
                 GEngine::i->mStage->render();
             }
         },
         kGreen},
        {"on the clip, whose passes the callback empties", [&] { clip->filter = glow; },
         [&] { glow->renderPass.clear(); }, kRed},
        {"on the clip, the painters of whose pass the callback empties", [&] { clip->filter = glow; },
         [&] { glow->renderPass.front()->filters.clear(); }, kRed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        panel = startPanel();
        ASSERT_NE(nullptr, button);
        glow = mirage();
        redrawn = false;
        c.setUp();
        clickAndExpectThePanel(c.change, c.square);
        panel.reset();
    }
}

// A callback may unload the renderer, and the movies too, after a frame drawn through filters, whether the frame or the
// stage alone was drawn: the old stage goes, the drawing stays on the screen, and the next frame draws the new stage
// as usual.
TEST_F(Buttons, ACallbackMayUnloadWhatTheFrameDraws)
{
    com::TimeManager::time = 0;
    const kit::HandTime handTime{std::make_shared<kit::HandClock>()};
    const struct
    {
        const char* what;
        bool layerFiltered;
        bool clipFiltered;
        bool movies;
        bool stageAlone;
    } cases[] = {
        {"the renderer", false, false, false, false},
        {"the renderer, after the clip's filter", false, true, false, false},
        {"the renderer, after the layer's filter", true, false, false, false},
        {"the renderer, after the filters of the layer, the clip and the panel", true, true, false, false},
        {"the renderer and the movies, after the clip's filter", false, true, true, false},
        {"the renderer, the stage drawn alone", false, false, false, true},
        {"the renderer and the movies, after the filters of the layer, the clip and the panel, the stage drawn alone",
         true, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto filterAsAsked = [&](bool filtered) { return filtered ? mirage() : nullptr; };
        std::shared_ptr<Sprite> panel = startPanel();
        root->filter = filterAsAsked(c.layerFiltered);
        clip->filter = panel->filter = filterAsAsked(c.clipFiltered);
        const std::weak_ptr<com::gEngine::display::Stage> drawnStage = GEngine::i->mStage;
        button->onMouseClick = [&](Button&)
        {
            if (c.movies)
            {
                SwfDB::i->clear();
            }
            GEngine::i->unload();
        };
        button.reset();
        panel.reset();
        mouseAt(120, 120);
        c.stageAlone ? static_cast<void>(renderStage()) : drawFrame();
        expectThePanelOnTheScreen();
        EXPECT_NO_THROW(releaseAt(120, 120));
        EXPECT_TRUE(drawnStage.expired()) << "the old stage goes";
        EXPECT_EQ(GEngine::i->mTempBufferID, GEngine::i->currentCanvasId()) << "the drawing stays on the screen";
        Input::i->update();

        // The next state's stage, as a state change hands it on.
        root = std::make_shared<com::gEngine::display::Layer>();
        root->x = -640;
        root->y = -360;
        GEngine::i->mStage->addChild(root);
        if (c.movies)
        {
            load("panel", panelMovie());
        }
        root->filter = filterAsAsked(c.layerFiltered);
        clip = show("panel");
        clip->filter = filterAsAsked(c.clipFiltered);
        drawFrame();
        expectThePanelOnTheScreen();
    }
}

// Code may leave the hit shapes and their matrices unequal in number, or put a null shape among them: only the pairs
// present are tested, and a null shape tests nothing.
TEST_F(Buttons, TheHitTestTestsOnlyThePairsPresent)
{
    startWindow(1280, 720);
    const auto square = button->hitShapes.at(0);
    const FastMatrix4 placement = button->transforms.at(0);
    const struct
    {
        const char* lists;
        std::vector<std::shared_ptr<const extraSwf::swfDecoder::ShapeInfo>> hitShapes;
        std::vector<FastMatrix4> transforms;
        bool inside;
    } cases[] = {
        {"the pair", {square}, {placement}, true},
        {"the pair, then a shape without its matrix", {square, square}, {placement}, true},
        {"a shape without its matrix", {square}, {}, false},
        {"a matrix without its shape", {}, {placement}, false},
        {"a null shape", {nullptr}, {placement}, false},
        {"a null shape, then the pair", {nullptr, square}, {placement, placement}, true},
    };
    mouseAt(20, 20);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lists);
        button->hitShapes = c.hitShapes;
        button->transforms = c.transforms;
        EXPECT_EQ(c.inside, button->mouseInside(FastMatrix4::identity()));
    }
}

// At a 120 Hz refresh every other pass runs no tick. Each release clicks the button once, in the render of the pass
// after it, while a key tapped beside it waits through a pass without a tick and reaches exactly one tick.
TEST_F(ButtonsInTheLoop, OneReleaseIsOneClickAtA120HzRefreshWhileKeyPressesWaitForATick)
{
    int32_t ticks = 0;
    int32_t tapsSeen = 0;
    startAt(120,
            [&]
            {
                ++ticks;
                const auto& pressed = Input::i->mKeysPressed;
                tapsSeen += static_cast<int32_t>(std::count(pressed.begin(), pressed.end(), 65));
            });
    ASSERT_NE(nullptr, button);
    int32_t clicks = 0;
    button->onMouseClick = [&clicks](Button&) { ++clicks; };
    auto& mouse = *kha::input::Mouse::get();
    auto& keyboard = *kha::input::Keyboard::get();
    mouse.sendMoveEvent(120, 120, 0, 0);
    int32_t passesWithoutATick = 0;
    for (int32_t release = 1; release <= 4; ++release)
    {
        SCOPED_TRACE(release);
        keyboard.sendDownEvent(65);
        keyboard.sendUpEvent(65);
        mouse.sendDownEvent(0, 120, 120);
        mouse.sendUpEvent(0, 120, 120);
        // Two passes, one of which runs no tick.
        for (const char* which : {"the pass after the release", "the next pass"})
        {
            SCOPED_TRACE(which);
            const int32_t ticksBefore = ticks;
            pass();
            const bool ticked = ticks > ticksBefore;
            passesWithoutATick += ticked ? 0 : 1;
            EXPECT_EQ(release, clicks);
            EXPECT_EQ(!ticked && tapsSeen < release, Input::i->isKeyPressed("A")) << "a tap waits for a tick";
        }
        EXPECT_EQ(release, tapsSeen) << "every tap reaches one tick";
    }
    EXPECT_EQ(4, passesWithoutATick);
}

// Two panels over one another, each with a button under the mouse (a dialog over a menu), and a dot drawn after them.
// However often the pass draws a button, by a callback that draws, by one that brings its panel to the front of the
// layer, or by a second camera or a sub-stage over the first, one release clicks each button once, and the next
// release once more.
TEST_F(ButtonsInTheLoop, OneReleaseClicksEachButtonOnceHoweverOftenThePassDrawsIt)
{
    const std::function<void()> drawTheStage = [] { GEngine::i->mStage->render(); };
    const std::function<void()> drawAFrame = [] { GEngine::i->draw(std::make_shared<kha::Framebuffer>(0)); };
    const std::function<void()> nothing = [] {};
    std::shared_ptr<Sprite> upperPanel;
    const std::function<void()> toTheFront = [&]
    {
        upperPanel->removeFromParent();
        root->addChild(upperPanel);
    };
    const std::function<void()> toTheFrontThenDraw = [&]
    {
        toTheFront();
        drawTheStage();
    };
    const struct
    {
        const char* what;
        const std::function<void()>& lower;
        const std::function<void()>& upper;
        // Draws the world again in the frame.
        std::function<void()> twice;
    } cases[] = {
        {"the upper callback draws the stage", nothing, drawTheStage, [] {}},
        {"the lower callback draws the stage", drawTheStage, nothing, [] {}},
        {"both callbacks draw a frame", drawAFrame, drawAFrame, [] {}},
        {"the upper callback brings its panel to the front", nothing, toTheFront, [] {}},
        {"the upper callback brings its panel to the front, then draws the stage", nothing, toTheFrontThenDraw, [] {}},
        {"a second camera over the first", nothing, nothing,
         [] { GEngine::i->mStage->addCamera(std::make_shared<com::gEngine::display::Camera>()); }},
        {"a sub-stage that shows the world too", nothing, nothing,
         []
         {
             auto subStage = std::make_shared<com::gEngine::display::Stage>();
             subStage->defaultCamera()->addChild(GEngine::i->mStage->world);
             GEngine::i->mStage->addSubStage(subStage);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startAt(120);
        upperPanel = show("ui");
        show("ui", kDotClip);
        c.twice();
        int32_t lowerCalls = 0;
        int32_t upperCalls = 0;
        button->onMouseClick = [&](Button&)
        {
            ++lowerCalls;
            c.lower();
        };
        buttonsOf(*upperPanel).at(0)->onMouseClick = [&](Button&)
        {
            ++upperCalls;
            c.upper();
        };
        kha::input::Mouse::get()->sendMoveEvent(120, 120, 0, 0);
        pass();
        for (int32_t release = 1; release <= 3; ++release)
        {
            SCOPED_TRACE(release);
            clickOverTheButton();
            pass();
            pass();
            EXPECT_EQ(release, lowerCalls);
            EXPECT_EQ(release, upperCalls);
        }
        upperPanel.reset();
    }
}

// count buttons over one another whose callbacks all draw the stage: one release makes count calls, each drawing once,
// in drawing order.
// A callback draws only while the calls stay within twice the count, so the work of a fault is bounded too.
TEST_F(ButtonsInTheLoop, ButtonsOverOneAnotherWhoseCallbacksAllDrawMakeOneCallEach)
{
    for (int32_t count = 1; count <= 7; ++count)
    {
        SCOPED_TRACE(testing::Message() << count << " buttons");
        startAt(
            120, [] {}, stackedButtonsMovie(count));
        const auto buttons = buttonsOf(*clip);
        ASSERT_EQ(static_cast<std::size_t>(count), buttons.size());
        int32_t calls = 0;
        int32_t draws = 0;
        std::vector<int32_t> callsOf(buttons.size(), 0);
        std::vector<std::size_t> order;
        for (std::size_t k = 0; k < buttons.size(); ++k)
        {
            buttons[k]->onMouseClick = [&, k](Button&)
            {
                ++calls;
                ++callsOf[k];
                order.push_back(k);
                if (calls <= 2 * count)
                {
                    ++draws;
                    GEngine::i->mStage->render();
                }
            };
        }
        kha::input::Mouse::get()->sendMoveEvent(120, 120, 0, 0);
        pass();
        for (int32_t release = 1; release <= 2; ++release)
        {
            SCOPED_TRACE(release);
            clickOverTheButton();
            pass();
            pass();
            EXPECT_EQ(release * count, calls);
            EXPECT_EQ(release * count, draws);
            EXPECT_EQ(std::vector<int32_t>(buttons.size(), release), callsOf);
        }
        std::vector<std::size_t> drawingOrder(buttons.size());
        std::iota(drawingOrder.begin(), drawingOrder.end(), 0);
        EXPECT_EQ(drawingOrder, std::vector(order.begin(), order.begin() + count)) << "in drawing order";
    }
}

// A click that builds the next screen in place, or shows or adds a panel whose button lies under the mouse, also with a
// draw after it: the new button waits for the next release, which clicks it once.
TEST_F(ButtonsInTheLoop, AButtonThatACallbackBuildsShowsOrAddsWaitsForTheNextRelease)
{
    int32_t shownCalls = 0;
    const auto countTheShownButton = [&](const Sprite& panel)
    { buttonsOf(panel).at(0)->onMouseClick = [&shownCalls](Button&) { ++shownCalls; }; };
    std::shared_ptr<Sprite> panel;
    const struct
    {
        const char* what;
        // Prepares the panel before the release, or leaves it to the callback.
        std::function<void()> setUp;
        std::function<void()> open;
    } cases[] = {
        {"builds the next screen", [] {},
         [&]
         {
             panel = show("ui");
             countTheShownButton(*panel);
         }},
        {"shows a hidden panel",
         [&]
         {
             panel = show("ui");
             panel->visible = false;
             countTheShownButton(*panel);
         },
         [&] { panel->visible = true; }},
        {"adds a panel it took off after its last draw",
         [&]
         {
             panel = show("ui");
             countTheShownButton(*panel);
             pass();
             panel->removeFromParent();
         },
         [&] { root->addChild(panel); }},
    };
    for (const auto& c : cases)
    {
        for (const bool thenDraw : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.what << (thenDraw ? ", then draws the stage" : ""));
            startAt(120);
            shownCalls = 0;
            int32_t openerCalls = 0;
            c.setUp();
            button->onMouseClick = [&](Button&)
            {
                if (++openerCalls == 1)
                {
                    c.open();
                    if (thenDraw)
                    {
                        GEngine::i->mStage->render();
                    }
                }
            };
            kha::input::Mouse::get()->sendMoveEvent(120, 120, 0, 0);
            pass();
            clickOverTheButton();
            pass();
            pass();
            EXPECT_EQ(1, openerCalls);
            EXPECT_EQ(0, shownCalls) << "the release that opened the panel";
            clickOverTheButton();
            pass();
            pass();
            EXPECT_EQ(2, openerCalls);
            EXPECT_EQ(1, shownCalls) << "the next release";
            panel.reset();
        }
    }
}

// A state's update that reads the mouse release (a "click to go on" screen) sees every release, in the ticks of one
// pass, at refresh rates where some passes run no tick; each release still clicks the button once, in the pass after
// it. The releases come at every phase of the ticks.
TEST_F(ButtonsInTheLoop, EachReleaseReachesTheTicksOfOnePassAndClicksOnceAtEveryRate)
{
    for (const int32_t rate : {120, 144, 240})
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        bool seenInThisPass = false;
        startAt(rate, [&] { seenInThisPass = seenInThisPass || Input::i->isMouseReleased(); });
        ASSERT_NE(nullptr, button);
        int32_t clicks = 0;
        button->onMouseClick = [&clicks](Button&) { ++clicks; };
        kha::input::Mouse::get()->sendMoveEvent(120, 120, 0, 0);
        for (int32_t release = 1; release <= 8; ++release)
        {
            SCOPED_TRACE(testing::Message() << "release " << release);
            clickOverTheButton();
            int32_t passesThatSawIt = 0;
            // Enough passes for a tick at 240 Hz, and one to three more, so that the next release comes at another
            // phase.
            for (int32_t count = 0; count < 4 + release % 3; ++count)
            {
                seenInThisPass = false;
                pass();
                passesThatSawIt += seenInThisPass ? 1 : 0;
                EXPECT_EQ(release, clicks);
            }
            EXPECT_EQ(1, passesThatSawIt);
        }
    }
}

// A release that comes while the state loads, before any frame of it is on the screen, clicks what the screen showed:
// nothing. The next release clicks the button the state shows, once.
TEST_F(ButtonsInTheLoop, AReleaseWhileTheStateLoadsClicksWhatTheScreenShowed)
{
    makeGame(120);
    clickOverTheButton();
    for (int32_t count = 1; count <= 3; ++count)
    {
        pass();
        EXPECT_EQ(0, shownButtonClicks) << "after pass " << count;
    }
    clickOverTheButton();
    pass();
    EXPECT_EQ(1, shownButtonClicks);
}

namespace
{

constexpr int32_t kRates[] = {30, 60, 120, 144, 240};

class ButtonsAtEveryRate : public ButtonsInTheLoop
{
protected:
    // Eight releases, each made by release (k) and followed by enough passes for a tick at every rate and one to three
    // more, so that the next release comes at another phase of the ticks.
    template <class Release> void eightReleasesAtShiftingPhases(Release release)
    {
        for (int32_t k = 1; k <= 8; ++k)
        {
            release(k);
            for (int32_t count = 0; count < 4 + k % 3; ++count)
            {
                pass();
            }
        }
    }

    // The buffer the last pass drew, read back for at().
    void readTheScreen() { pixels = GEngine::i->mTempBuffer->readPixels(); }

    // Another "ui" clip on the state's layer, whose button counts its clicks in clicks.
    std::shared_ptr<Sprite> showCounted(int32_t& clicks)
    {
        std::shared_ptr<Sprite> shown = show("ui");
        buttonsOf(*shown).at(0)->onMouseClick = [&clicks](Button&) { ++clicks; };
        return shown;
    }
};

// A "click anywhere to go on" screen: the tick that sees a release shows the next panel, whose button lies under the
// mouse. That release does not click it: the panel was not on the screen it was made on. The next release does.
TEST_F(ButtonsAtEveryRate, APanelThatATickShowsForAReleaseWaitsForTheNextRelease)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        int32_t releases = 0;
        int32_t shownFor = 0;
        int32_t byItsOwnRelease = 0;
        int32_t byALaterRelease = 0;
        std::shared_ptr<Sprite> panel;
        startAt(rate,
                [&]
                {
                    if (!Input::i->isMouseReleased() || shownFor == releases)
                    {
                        return;
                    }
                    shownFor = releases;
                    if (panel)
                    {
                        panel->removeFromParent();
                    }
                    panel = show("ui");
                    buttonsOf(*panel).at(0)->onMouseClick = [&, shownBy = releases](Button&)
                    { ++(releases == shownBy ? byItsOwnRelease : byALaterRelease); };
                });
        button->onMouseClick = nullptr;
        eightReleasesAtShiftingPhases(
            [&](int32_t)
            {
                ++releases;
                clickOverTheButton();
            });
        EXPECT_EQ(8, shownFor);
        EXPECT_EQ(0, byItsOwnRelease);
        EXPECT_EQ(7, byALaterRelease) << "each panel but the last, by the release after the one that showed it";
        panel.reset();
    }
}

// A release over one button, then the mouse moved over another before the next pass: the release clicks the button
// under it, not the one under the mouse's later position.
TEST_F(ButtonsAtEveryRate, AReleaseClicksTheButtonUnderItWhereverTheMouseGoesAfterIt)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        startAt(rate);
        int32_t otherClicks = 0;
        const std::shared_ptr<Sprite> other = showCounted(otherClicks);
        other->x = 200;
        auto& mouse = *kha::input::Mouse::get();
        eightReleasesAtShiftingPhases(
            [&](int32_t)
            {
                mouse.sendMoveEvent(120, 120, 0, 0);
                pass();
                releaseAt(120, 120);
                mouse.sendMoveEvent(320, 120, 0, 0);
            });
        EXPECT_EQ(8, shownButtonClicks) << "the button under the release";
        EXPECT_EQ(0, otherClicks) << "the button the mouse went to";
    }
}

// A button that code moves, scales, turns or shifts by its pivot is hit where it is drawn, not where it would be
// without its own placement.
TEST_F(ButtonsAtEveryRate, AButtonPlacedByCodeIsClickedWhereItIsDrawn)
{
    const struct
    {
        const char* what;
        std::function<void(Button&)> place;
        // A point of the drawn square, and one of the square as it would be without the button's own placement.
        int32_t drawnX, drawnY, formerX, formerY;
    } cases[] = {
        {"x = 200", [](Button& b) { b.x = 200; }, 320, 120, 120, 120},
        {"scale 0.5", [](Button& b) { b.scaleX = b.scaleY = 0.5f; }, 110, 110, 130, 130},
        {"turned half a turn", [](Button& b) { b.set_rotation(3.14159265358979); }, 80, 80, 120, 120},
        {"pivot (-30, 0)", [](Button& b) { b.offsetX = -30; }, 80, 120, 130, 120},
    };
    for (const auto& c : cases)
    {
        for (const int32_t rate : kRates)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", " << rate << " Hz");
            startAt(rate);
            c.place(*button);
            kha::input::Mouse::get()->sendMoveEvent(600, 600, 0, 0);
            pass();
            pass();
            readTheScreen();
            EXPECT_EQ(kRed, at(c.drawnX, c.drawnY)) << "drawn there";
            EXPECT_EQ(kBlack, at(c.formerX, c.formerY)) << "not there";
            const auto clicksOfAReleaseAt = [&](int32_t x, int32_t y)
            {
                const int32_t before = shownButtonClicks;
                releaseAt(x, y);
                pass();
                pass();
                return shownButtonClicks - before;
            };
            EXPECT_EQ(0, clicksOfAReleaseAt(c.formerX, c.formerY)) << "where it is not drawn";
            EXPECT_EQ(1, clicksOfAReleaseAt(c.drawnX, c.drawnY)) << "where it is drawn";
        }
    }
}

// A list of buttons that every tick rebuilds, over a button drawn before it whose callback runs first: each release
// clicks the list's button that the frame showed, which the next tick replaces.
TEST_F(ButtonsAtEveryRate, AButtonThatEveryTickRebuildsIsClickedOverAButtonWhoseCallbackRunsFirst)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        int32_t listClicks = 0;
        std::shared_ptr<Sprite> list;
        startAt(rate,
                [&]
                {
                    if (list)
                    {
                        list->removeFromParent();
                    }
                    list = showCounted(listClicks);
                });
        eightReleasesAtShiftingPhases([&](int32_t) { clickOverTheButton(); });
        EXPECT_EQ(8, shownButtonClicks) << "the button below";
        EXPECT_EQ(8, listClicks) << "the list's button";
        list.reset();
    }
}

// A tick that reads the mouse release beside a button's callback: the callback runs first at every rate and phase.
TEST_F(ButtonsAtEveryRate, AReleaseRunsItsCallbacksBeforeAnyTickSeesIt)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        std::string order;
        bool seen = true;
        startAt(rate,
                [&]
                {
                    if (Input::i->isMouseReleased() && !std::exchange(seen, true))
                    {
                        order += 't';
                    }
                });
        button->onMouseClick = [&order](Button&) { order += 'c'; };
        std::vector<std::string> orders;
        eightReleasesAtShiftingPhases(
            [&](int32_t k)
            {
                if (k > 1)
                {
                    orders.push_back(std::exchange(order, ""));
                }
                seen = false;
                clickOverTheButton();
            });
        orders.push_back(order);
        EXPECT_EQ(std::vector<std::string>(8, "ct"), orders);
    }
}

// Two releases in one long pass, a double click during a frame of 150 ms, are two clicks; the two key taps of that pass
// both reach its ticks.
TEST_F(ButtonsAtEveryRate, TwoReleasesInOneLongPassAreTwoClicks)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        int32_t taps = 0;
        startAt(rate,
                [&]
                {
                    const auto& pressed = Input::i->mKeysPressed;
                    taps = std::max(taps, static_cast<int32_t>(std::count(pressed.begin(), pressed.end(), 65)));
                });
        auto& keyboard = *kha::input::Keyboard::get();
        for (int32_t k = 0; k < 2; ++k)
        {
            clickOverTheButton();
            keyboard.sendDownEvent(65);
            keyboard.sendUpEvent(65);
        }
        runTicks(0.15);
        com::framework::Simulation::i->onRender(framebuffers);
        pass();
        EXPECT_EQ(2, shownButtonClicks);
        EXPECT_EQ(2, taps) << "the taps the ticks see";
    }
}

// A button whose states hold another button over its own square: a release over both clicks each once.
TEST_F(ButtonsAtEveryRate, NestedButtonsAreClickedOnceEach)
{
    for (const int32_t rate : kRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        startAt(
            rate, [] {}, nestedButtonsMovie());
        kha::input::Mouse::get()->sendMoveEvent(120, 120, 0, 0);
        pass();
        pass();
        int32_t innerClicks = 0;
        buttonsOf(*button).at(0)->onMouseClick = [&innerClicks](Button&) { ++innerClicks; };
        eightReleasesAtShiftingPhases([&](int32_t) { clickOverTheButton(); });
        EXPECT_EQ(8, shownButtonClicks) << "the outer button";
        EXPECT_EQ(8, innerClicks) << "the inner one";
    }
}

} // namespace
