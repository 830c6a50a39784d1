// The game-over and win screens on the real asset files: what they load, how many ticks their movies
// last, which input they take, the clear colour the win leaves behind and how its words read.
#include "states/GameOver.h"

#include "Global.h"
#include "com/gEngine/GEngine.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "game/WorldKit.h"
#include "kha/GpuDevice.h"
#include "kit/Pixels.h"
#include "loading/GameFixture.h"
#include "states/Gamestate.h"
#include "states/Menu.h"
#include "states/Win.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace gameTests
{

namespace
{

using com::framework::Simulation;

constexpr int32_t KEY_SPACE = 32;
const kha::Color OPAQUE_BLACK(0xFF000000u);
const kha::Color OPAQUE_WHITE(0xFFFFFFFFu);
// The movies run at 30 frames a second, two ticks a frame: 60 frames for the game over, 90 for the win. Each
// stops on its last frame in the stage update of tick 2 x frames, and its screen sees that in the next tick.
constexpr int32_t GAME_OVER_TICKS = 2 * 60 + 1;
constexpr int32_t WIN_TICKS = 2 * 90 + 1;
constexpr int32_t LIMIT = WIN_TICKS + 30;
// The least contrast of text against its ground that the web's accessibility guidelines accept (level AA).
constexpr double READABLE_CONTRAST = 4.5;

// Relative luminance of an sRGB colour, as those guidelines define it: 0 for black, 1 for white.
double luminance(const kit::Rgba& colour)
{
    const auto linear = [](int channel)
    {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// From 1 (the same luminance) to 21 (black on white).
double contrastRatio(const kit::Rgba& a, const kit::Rgba& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

struct ColourShare
{
    kit::Rgba colour;
    int64_t pixels;
};

// The colours of the window's pixels in a box, the most common first.
std::vector<ColourShare> coloursByShare(const std::vector<uint8_t>& window, int left, int top, int right, int bottom)
{
    std::map<std::tuple<int, int, int, int>, int64_t> counts;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const kit::Rgba p = kit::pixelAt(window, 1280, x, y);
            ++counts[{p.r, p.g, p.b, p.a}];
        }
    }
    std::vector<ColourShare> shares;
    for (const auto& [c, pixels] : counts)
    {
        shares.push_back({{std::get<0>(c), std::get<1>(c), std::get<2>(c), std::get<3>(c)}, pixels});
    }
    std::sort(shares.begin(), shares.end(),
              [](const ColourShare& a, const ColourShare& b) { return a.pixels > b.pixels; });
    return shares;
}

class EndScreens : public loadingTests::GameFixture
{
protected:
    void TearDown() override
    {
        Global::reset();
        GameFixture::TearDown();
    }

    // Starts the screen: its load and init run in the first tick.
    void open(Simulation::StateFactory screen)
    {
        start(std::move(screen));
        frame();
    }

    template <class T> static bool current()
    {
        return std::dynamic_pointer_cast<T>(Simulation::i->mCurrentState) != nullptr;
    }

    // Ticks after the opening one until the screen is left, or -1 after LIMIT. One tick a frame, nothing
    // rendered.
    int32_t ticksUntilLeft(bool pressSpaceEachTick)
    {
        const auto screen = Simulation::i->mCurrentState;
        auto keyboard = kha::input::Keyboard::get();
        for (int32_t count = 1; count <= LIMIT; ++count)
        {
            if (pressSpaceEachTick)
            {
                keyboard->sendDownEvent(KEY_SPACE);
            }
            clock->seconds += STEP;
            kha::Scheduler::executeFrame();
            if (pressSpaceEachTick)
            {
                keyboard->sendUpEvent(KEY_SPACE);
            }
            if (Simulation::i->mCurrentState != screen)
            {
                return count;
            }
        }
        return -1;
    }
};

TEST_F(EndScreens, EachLoadsItsMovieWithItsOwnTolerance)
{
    struct Case
    {
        const char* screen;
        Simulation::StateFactory factory;
        const char* movie;
        double optimize;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"game over", [] { return std::make_shared<states::GameOver>(); }, "gameOver_swf", 2.0, {}},
        {"win", [] { return std::make_shared<states::Win>(); }, "win_swf", 4.0, {"win"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        open(c.factory);
        const auto& loaders = Simulation::i->mResources->resources;
        ASSERT_EQ(loaders.size(), 1 + c.sounds.size());
        auto movie = std::dynamic_pointer_cast<extraSwf::SwfLoader>(loaders[0]);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->name, c.movie);
        EXPECT_EQ(movie->optimize, c.optimize);
        EXPECT_EQ(movie->scale, 0.1);
        EXPECT_FALSE(movie->bake);
        for (std::size_t index = 0; index < c.sounds.size(); ++index)
        {
            auto sound = std::dynamic_pointer_cast<com::loading::basicResources::SoundLoader>(loaders[1 + index]);
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->name, c.sounds[index]);
        }
    }
}

// Each movie stops on its last frame in the stage update of one tick; the screen sees it in the next.
TEST_F(EndScreens, TheMoviesLastTheirTicksAndOnlyTheGameOverWaitsForSpace)
{
    struct Case
    {
        const char* screen;
        Simulation::StateFactory factory;
        bool pressSpaceEachTick;
        // -1: still shown after LIMIT ticks.
        int32_t ticks;
        std::function<bool()> next;
    };
    const auto menu = [] { return current<states::Menu>(); };
    const auto level = [] { return current<states::Gamestate>(); };
    const auto gameOver = [] { return std::make_shared<states::GameOver>(); };
    const auto win = [] { return std::make_shared<states::Win>(); };
    const Case cases[] = {
        {"game over, Space each tick", gameOver, true, GAME_OVER_TICKS, level},
        {"game over, no input", gameOver, false, -1, nullptr},
        {"win, no input", win, false, WIN_TICKS, menu},
        {"win, Space each tick", win, true, WIN_TICKS, menu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        open(c.factory);
        EXPECT_EQ(ticksUntilLeft(c.pressSpaceEachTick), c.ticks);
        if (c.next)
        {
            EXPECT_TRUE(c.next());
        }
    }
}

TEST_F(EndScreens, TheWinPlaysItsSoundOnceAndLeavesTheClearColourWhite)
{
    open([] { return std::make_shared<states::Menu>(); });
    EXPECT_EQ(com::gEngine::GEngine::i->clearColor, OPAQUE_BLACK);
    Simulation::i->changeState(std::make_shared<states::Win>());
    frame();
    ASSERT_TRUE(current<states::Win>());
    EXPECT_EQ(com::gEngine::GEngine::i->clearColor, OPAQUE_WHITE);
    MixerNames mixer;
    EXPECT_EQ(mixer.playing(false), SoundNames{"win"});
    EXPECT_EQ(mixer.playing(true), SoundNames{});

    ASSERT_EQ(ticksUntilLeft(false), WIN_TICKS);
    ASSERT_TRUE(current<states::Menu>());
    EXPECT_EQ(com::gEngine::GEngine::i->clearColor, OPAQUE_WHITE);
}

// The movie's last picture, as the screen shows it before it leaves. In a box inside the banner, around the words
// (the movie centres both on 640, 250), the banner's colour covers most pixels and the words' colour the next
// most (their ink shadow less); the two must differ enough in luminance for the words to read.
TEST_F(EndScreens, TheWinsWordsReadClearlyOnTheirBanner)
{
    open([] { return std::make_shared<states::Win>(); });
    for (int32_t tick = 1; tick < WIN_TICKS - 1; ++tick)
    {
        clock->seconds += STEP;
        kha::Scheduler::executeFrame();
    }
    frame();
    ASSERT_TRUE(current<states::Win>());
    const std::vector<uint8_t> window = kha::GpuDevice::i->readWindowPixels(0, 0, 1280, 720);

    // About 20 px inside the banner's edge all round.
    constexpr int left = 240, top = 177, right = 1040, bottom = 323;
    const std::vector<ColourShare> shares = coloursByShare(window, left, top, right, bottom);
    ASSERT_GE(shares.size(), 2u);
    const ColourShare& banner = shares[0];
    const ColourShare& words = shares[1];
    const int64_t box = int64_t{right - left} * (bottom - top);
    EXPECT_GT(banner.pixels, box / 2) << banner.colour;
    EXPECT_GT(words.pixels, box / 8) << words.colour << " is too little of the box to be the words";
    EXPECT_GE(contrastRatio(words.colour, banner.colour), READABLE_CONTRAST) << words.colour << " on " << banner.colour;
}

} // namespace

} // namespace gameTests
