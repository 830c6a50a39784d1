// Whole runs of the level on the real asset files: a hand-driven clock, a fixed seed, injected keys and the
// mixer's channel list, one frame of the real loop (ticks, then the render) at a time.
#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Garbage.h"
#include "gameObjects/ObstacleGenerator.h"
#include "gameObjects/Oil.h"
#include "gameObjects/Player.h"
#include "gameObjects/PowerUp.h"
#include "kha/input/Keyboard.h"
#include "states/GameOver.h"
#include "states/Menu.h"
#include "states/Win.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace gameTests
{

namespace
{

constexpr int32_t KEY_SPACE = 32;

class Playthrough : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        settle();
        mixer.remember();
    }

    static std::shared_ptr<com::framework::utils::State> current()
    {
        return com::framework::Simulation::i->mCurrentState;
    }

    // Frames until done holds; the number of frames, or -1 after limit.
    int32_t framesUntil(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t count = 1; count <= limit; ++count)
        {
            frame();
            mixer.remember();
            if (done())
            {
                return count;
            }
        }
        return -1;
    }

    void pressSpace()
    {
        kha::input::Keyboard::get()->sendDownEvent(KEY_SPACE);
        frame();
        kha::input::Keyboard::get()->sendUpEvent(KEY_SPACE);
    }

    template <class T> std::shared_ptr<T> lastChild(const com::framework::utils::Entity& parent)
    {
        return std::dynamic_pointer_cast<T>(parent.mChildren.back());
    }

    MixerNames mixer;
};

TEST_F(Playthrough, IdleCrabCaughtByTheOilThenGameOverThenAFreshLevel)
{
    // The slick's front (centre + 100) creeps at 50 px/s from -420 to the crab's back at 250 - 41: 629 pixels,
    // passed in the level's tick 755. Box2D reports the touch in the next step's collision pass, tick 756, and
    // settle() ran the first four ticks.
    const int32_t caught = framesUntil([&] { return level->player->isDead(); }, 1200);
    EXPECT_EQ(caught, 756 - 4);
    EXPECT_TRUE(mixer.isPlaying("SFX_Dead"));
    EXPECT_TRUE(mixer.isPlaying("SFX_Petroleo"));
    EXPECT_TRUE(level->oil->advanceFast);

    // The next pass destroys the crab: its death movie stays where it was.
    const double deathX = level->player->x;
    const double deathY = level->player->y;
    frame();
    auto death = std::dynamic_pointer_cast<extraSwf::display::Sprite>(level->layer->mChildren.back());
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->name, "death_swf");
    EXPECT_FLOAT_EQ(death->x, static_cast<float>(deathX));
    EXPECT_FLOAT_EQ(death->y, static_cast<float>(deathY));

    // The slick runs past and the game-over screen follows within the same tick as its finish.
    auto oil = level->oil;
    const float cameraX = Global::camera->x;
    const int32_t over =
        framesUntil([] { return std::dynamic_pointer_cast<states::GameOver>(current()) != nullptr; }, 600);
    ASSERT_GT(over, 0);
    EXPECT_TRUE(oil->finish);
    EXPECT_GT(oil->display->x, deathX + 1000);
    EXPECT_EQ(Global::camera->x, cameraX);
    EXPECT_FALSE(mixer.isPlaying("dive"));
    EXPECT_FALSE(mixer.isPlaying("SFX_Petroleo"));
    level.reset();

    // Space while the movie plays is ignored and not remembered.
    auto screen = std::dynamic_pointer_cast<states::GameOver>(current());
    pressSpace();
    EXPECT_EQ(current(), screen);
    ASSERT_GT(framesUntil([&] { return screen->display->timeline.isComplete(); }, 1200), 0);
    frame();
    frame();
    EXPECT_EQ(current(), screen);

    pressSpace();
    auto fresh = std::dynamic_pointer_cast<states::Gamestate>(current());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Global::gameState, fresh);
    EXPECT_FALSE(fresh->player->isDead());
    EXPECT_FALSE(fresh->oil->finish);
    frame();
    EXPECT_EQ(fresh->player->x, static_cast<double>(static_cast<float>(250.0f / 30 * 30)));
    EXPECT_TRUE(mixer.isPlaying("dive"));
}

TEST_F(Playthrough, ThreeSnailsFlashThenTheWinScreenThenTheTitle)
{
    for (int32_t taken = 1; taken <= 3; ++taken)
    {
        SCOPED_TRACE(taken);
        kha::audio2::Audio1::reset();
        level->timer = gameObjects::PowerUp::LOST; // well past 20 s: the next update makes a snail
        frame();
        auto snail = lastChild<gameObjects::PowerUp>(*level);
        ASSERT_NE(snail, nullptr);
        // Put it over the crab at the top of its wave (180 px, the crab at 200).
        snail->player->SetTransform(b2Vec2(level->player->player->GetPosition().x, 0.0f), 0.0f);
        snail->time = std::numbers::pi / 2 - STEP;
        ASSERT_GT(framesUntil([&] { return snail->isDead(); }, 5), 0);
        if (taken < 3)
        {
            EXPECT_EQ(level->player->level, taken);
            EXPECT_TRUE(mixer.isPlaying("SFX_Powerup"));
            EXPECT_EQ(level->player->changeCounter, 0);
            EXPECT_FALSE(level->startWin);
        }
    }
    EXPECT_TRUE(level->startWin);
    ASSERT_NE(level->flash, nullptr);
    EXPECT_FALSE(mixer.isPlaying("SFX_Powerup"));

    // The camera stops following the crab.
    const float cameraX = Global::camera->x;
    level->player->player->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    for (int32_t k = 0; k < 10; ++k)
    {
        level->player->player->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
        frame();
    }
    EXPECT_GT(level->player->x, -static_cast<double>(cameraX) + 20);
    EXPECT_EQ(Global::camera->x, cameraX);

    auto flash = level->flash;
    const int32_t won = framesUntil([] { return std::dynamic_pointer_cast<states::Win>(current()) != nullptr; }, 600);
    ASSERT_GT(won, 0);
    EXPECT_TRUE(flash->timeline.isComplete());
    EXPECT_TRUE(mixer.isPlaying("win"));
    EXPECT_FALSE(mixer.isPlaying("dive"));
    level.reset();

    const int32_t title =
        framesUntil([] { return std::dynamic_pointer_cast<states::Menu>(current()) != nullptr; }, 1200);
    EXPECT_GT(title, 0);
}

TEST_F(Playthrough, GarbageRammedFastBreaksAndSlowlyNot)
{
    extraSwf::SwfLoader("testObstacle_swf", 2.0, 0.1).load([] {});
    struct Case
    {
        double patternX;
        float speed; // m/s towards the box
        bool breaks;
    };
    const Case cases[] = {{1000, 16.0f, true}, {4000, 8.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        kha::audio2::Audio1::reset();
        level->obstacleGenerator->createPattern(std::make_shared<extraSwf::display::Sprite>("testObstacle_swf"),
                                                c.patternX);
        auto garbage = lastChild<gameObjects::Garbage>(*level->obstacleGenerator);
        ASSERT_NE(garbage, nullptr);
        // The box spans x + 300 to x + 380 at y -60 to 60; the crab starts 3 px before it.
        auto* crab = level->player->player;
        crab->SetTransform(b2Vec2(static_cast<float>((c.patternX + 300 - 41 - 3) / 30), 0.0f), 0.0f);
        crab->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
        crab->SetAngularVelocity(0.0f);
        const int32_t bodies = level->world->GetBodyCount();
        const int32_t hit = framesUntil([&] { return garbage->explode; }, 10);
        if (!c.breaks)
        {
            EXPECT_EQ(hit, -1);
            EXPECT_NE(garbage->collision, nullptr);
            EXPECT_FALSE(mixer.isPlaying("SFX_ObstaCULO"));
            EXPECT_LT(level->player->x, c.patternX + 300);
            continue;
        }
        ASSERT_GT(hit, 0);
        EXPECT_TRUE(mixer.isPlaying("SFX_ObstaCULO"));
        frame();
        EXPECT_EQ(garbage->collision, nullptr);
        EXPECT_EQ(level->world->GetBodyCount(), bodies - 1);
        // Each piece ends "start" and loops "loop"; then the cluster leaves the generator.
        auto pieces = garbage->displays;
        ASSERT_EQ(pieces.size(), 5u);
        const auto& children = level->obstacleGenerator->mChildren;
        ASSERT_GT(
            framesUntil([&] { return std::find(children.begin(), children.end(), garbage) == children.end(); }, 600),
            0);
        for (const auto& piece : pieces)
        {
            EXPECT_TRUE(piece->timeline.loop);
            EXPECT_TRUE(piece->timeline.playing);
        }
    }
}

} // namespace

} // namespace gameTests
