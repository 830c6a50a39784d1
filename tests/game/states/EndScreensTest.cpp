// The game-over and win screens on the real asset files: what they load, how many ticks their movies
// last, which input they take, and the clear colour the win leaves behind.
#include "states/GameOver.h"

#include "Global.h"
#include "com/gEngine/GEngine.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "game/WorldKit.h"
#include "loading/GameFixture.h"
#include "states/Gamestate.h"
#include "states/Menu.h"
#include "states/Win.h"

#include <functional>
#include <string>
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

} // namespace

} // namespace gameTests
