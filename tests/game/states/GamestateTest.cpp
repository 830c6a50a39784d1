/*
 * Tests the level state on a LevelFixture level: the order of its loads, what init builds and
 * publishes through Global, the camera following the crab's x, and the background tiles lagging
 * one tick behind the camera. It also covers the power-up timer's 1200-tick period, the win
 * flash's placement, that a win still lets the whole tick run, and that destroy stops every sound.
 * TutoToLevel starts instead from the tutorial on a GameFixture and checks that Space leads into
 * this level.
 */
#include "states/Gamestate.h"

#include "com/framework/utils/Input.h"
#include "com/gEngine/Filter.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "com/loading/basicResources/ImageLoader.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "game/LevelFixture.h"
#include "gameObjects/Player.h"
#include "helper/BackroundLoop.h"
#include "kha/audio1/AudioChannel.h"
#include "gameObjects/Oil.h"
#include "states/GameOver.h"
#include "states/Tuto.h"
#include "states/Win.h"

#include <string>
#include <vector>

namespace
{

using com::framework::Simulation;
using com::framework::utils::Input;
using com::gEngine::GEngine;
using com::soundLib::SoundManager;

class GamestateTest : public gameTests::LevelFixture
{
protected:
    com::gEngine::display::Camera& camera() { return *level->stage->cameras[0]; }

    // The ticks (counted from 1) on which the power-up timer went back to 0.
    std::vector<int32_t> timerResets(int32_t ticks)
    {
        std::vector<int32_t> resets;
        for (int32_t count = 1; count <= ticks; ++count)
        {
            tick();
            if (level->timer == 0)
            {
                resets.push_back(count);
            }
        }
        return resets;
    }
};

TEST_F(GamestateTest, LoadsItsSoundsPictureAndMoviesInOrder)
{
    // The nine sounds come first, then the crab movie, the background picture and the other
    // movies.
    const std::vector<std::string> expected = {
        "dive",         "SFX_Petroleo", "SFX_ObstaCULO", "SFX_JetStartL", "SFX_JetLoopL", "SFX_JetStartR",
        "SFX_JetLoopR", "SFX_Powerup",  "SFX_Dead",      "cangre_swf",    "background",   "patron1_swf",
        "patron2_swf",  "patron3_swf",  "patron4_swf",   "patron5_swf",   "garbage_swf",  "oil_swf",
        "caracol_swf",  "flash_swf",    "death_swf"};
    const auto& loaders = Simulation::i->mResources->resources;
    ASSERT_EQ(loaders.size(), expected.size());
    for (std::size_t index = 0; index < loaders.size(); ++index)
    {
        SCOPED_TRACE(expected[index]);
        std::string name;
        if (auto sound = std::dynamic_pointer_cast<com::loading::basicResources::SoundLoader>(loaders[index]))
        {
            name = sound->name;
            EXPECT_LT(index, 9u);
        }
        else if (auto image = std::dynamic_pointer_cast<com::loading::basicResources::ImageLoader>(loaders[index]))
        {
            name = image->imageName;
        }
        else if (auto movie = std::dynamic_pointer_cast<extraSwf::SwfLoader>(loaders[index]))
        {
            name = movie->name;
            // Every movie here loads with optimize 2, scale 0.1 and no baking.
            EXPECT_EQ(movie->optimize, 2.0);
            EXPECT_EQ(movie->scale, 0.1);
            EXPECT_FALSE(movie->bake);
        }
        EXPECT_EQ(name, expected[index]);
    }
}

TEST_F(GamestateTest, InitBuildsTheWorldLayersTilesMusicAndGlobals)
{
    // Init publishes the level, its world, the player and the first camera through Global.
    EXPECT_EQ(Global::gameState, level);
    EXPECT_EQ(Global::world, level->world);
    EXPECT_EQ(Global::player, level->player);
    EXPECT_EQ(Global::camera, level->stage->cameras[0]);
    EXPECT_EQ(level->camera, Global::camera);
    // No gravity, so the crab only moves under its jets.
    EXPECT_EQ(level->world->GetGravity().x, 0.0f);
    EXPECT_EQ(level->world->GetGravity().y, 0.0f);
    EXPECT_TRUE(level->world->GetAllowSleeping());
    ASSERT_FALSE(level->mChildren.empty());
    EXPECT_EQ(level->mChildren[0], level->player);

    const auto& world = level->stage->world->mChildren;
    ASSERT_GE(world.size(), 3u);
    // The stage's world holds the background layer, with a filter at alpha 0 that does not crop,
    // then the level's own layer, then one more layer.
    auto background = std::dynamic_pointer_cast<com::gEngine::display::Layer>(world[0]);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->filter, nullptr);
    EXPECT_FALSE(background->filter->cropScreen);
    EXPECT_EQ(background->filter->alpha, 0.0f);
    EXPECT_EQ(world[1], level->layer);
    EXPECT_NE(std::dynamic_pointer_cast<com::gEngine::display::Layer>(world[2]), nullptr);
    EXPECT_EQ(level->layer->mChildren[0], level->player->display);

    // The three tiles stand side by side before the first update moves them.
    ASSERT_EQ(background->mChildren.size(), 3u);
    EXPECT_EQ(level->backgroundLoop->width, 2840.0);
    for (std::size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(background->mChildren[k], level->backgroundLoop->mItems[k]);
        EXPECT_EQ(background->mChildren[k]->x, 2840.0f * static_cast<float>(k));
        EXPECT_EQ(background->mChildren[k]->y, -360.0f);
    }

    EXPECT_EQ(SoundManager::musicName, "dive");
    ASSERT_NE(SoundManager::music, nullptr);
    EXPECT_TRUE(SoundManager::music->get_looping());
    EXPECT_EQ(playing(true), 1);
}

TEST_F(GamestateTest, TheCameraFollowsTheCrabsXOnlyAndStopsDuringTheWin)
{
    Input::i->onKeyDown(gameObjects::Player::KEY_LEFT_JET);
    for (int32_t count = 0; count < 30; ++count)
    {
        tick();
        // The target is the negated crab x with y held at 0, so the camera tracks the crab
        // sideways only.
        ASSERT_EQ(camera().mTargetPos.x, static_cast<float>(-level->player->x));
        ASSERT_EQ(camera().mTargetPos.y, 0.0f);
        // On the target, but for the oil slick's shake of at most 10 pixels.
        ASSERT_NEAR(camera().x, camera().mTargetPos.x, 10.0f);
        ASSERT_NEAR(camera().y, 0.0f, 10.0f);
    }
    // The left jet is still held, so the crab keeps moving while the target stays where the win
    // left it.
    level->win();
    const float frozen = camera().mTargetPos.x;
    for (int32_t count = 0; count < 30; ++count)
    {
        tick();
    }
    EXPECT_NE(static_cast<float>(-level->player->x), frozen);
    EXPECT_EQ(camera().mTargetPos.x, frozen);
}

TEST_F(GamestateTest, TheBackgroundLoopFollowsTheCameraOfThePreviousTick)
{
    auto& tiles = level->backgroundLoop->mItems;
    tick();
    // The camera stood at 0 when the background moved: k = 640 / 2840 = 0.
    EXPECT_EQ(tiles[0]->x, -2840.0f);
    EXPECT_EQ(tiles[1]->x, 0.0f);
    EXPECT_EQ(tiles[2]->x, 2840.0f);
    // The loop is placed at 640 minus the camera's x, here 7000, so there are 2 whole widths and
    // the first tile stands at 2840.
    camera().x = -7000.0f + 640.0f;
    level->update(STEP);
    EXPECT_EQ(tiles[0]->x, 2840.0f);
    EXPECT_EQ(tiles[1]->x, 5680.0f);
    EXPECT_EQ(tiles[2]->x, 8520.0f);
    for (const auto& tile : tiles)
    {
        EXPECT_EQ(tile->y, -360.0f);
    }
}

TEST_F(GamestateTest, APowerUpIsDueEvery1200TicksAliveDeadOrWinning)
{
    EXPECT_EQ(timerResets(2400), (std::vector<int32_t>{1200, 2400}));
    // The timer keeps its 1200-tick period after a game over and after a win.
    level->gameOver();
    EXPECT_EQ(timerResets(1200), (std::vector<int32_t>{1200}));
    level->win();
    EXPECT_EQ(timerResets(1200), (std::vector<int32_t>{1200}));
}

TEST_F(GamestateTest, WinPlacesAFlashOverTheViewAndGameOverThenDoesNothing)
{
    tick();
    camera().x = -300.0f;
    camera().y = 12.0f;
    level->win();
    ASSERT_NE(level->flash, nullptr);
    // The flash stands at the view's top-left: 300 - 640 = -340 across and -12 - 360 = -372 down,
    // for the 1280 by 720 view.
    EXPECT_EQ(level->flash->x, -340.0f);
    EXPECT_EQ(level->flash->y, -372.0f);
    EXPECT_FALSE(level->flash->timeline.loop);
    EXPECT_TRUE(level->flash->timeline.playing);
    EXPECT_EQ(level->stage->world->mChildren.back(), level->flash);
    level->gameOver();
    // After a win, gameOver leaves the crab alive.
    EXPECT_FALSE(level->player->isDead());
    // No guard: a second win makes a second flash and keeps the first one.
    auto first = level->flash;
    level->win();
    EXPECT_NE(level->flash, first);
    const auto& world = level->stage->world->mChildren;
    EXPECT_NE(std::find(world.begin(), world.end(), first), world.end());
}

TEST_F(GamestateTest, TheWinRequestStillLetsTheTickRunItsSteps)
{
    Input::i->onKeyDown(gameObjects::Player::KEY_LEFT_JET);
    tick();
    tick();
    level->win();
    level->flash->timeline.playing = false;
    const double crabY = level->player->y;
    const b2Vec2 bodyBefore = level->player->player->GetPosition();
    const double timer = level->timer;
    // A camera far ahead, so that the background has to move: k = 7000 / 2840 = 2.
    camera().x = -7000.0f + 640.0f;
    auto& simulation = *Simulation::i;
    level->update(STEP);
    // A win only requests the change, so the update still moves entities and physics, advances the
    // timer and moves the background, and the level stays the current state.
    EXPECT_TRUE(simulation.mChangeState);
    EXPECT_NE(std::dynamic_pointer_cast<states::Win>(simulation.mNextState), nullptr);
    EXPECT_NE(level->player->y, crabY);                              // entities
    EXPECT_NE(level->player->player->GetPosition().y, bodyBefore.y); // physics
    EXPECT_EQ(level->timer, timer + STEP);                           // power-up timer
    EXPECT_EQ(level->backgroundLoop->mItems[1]->x, 5680.0f);         // background
    EXPECT_EQ(simulation.mCurrentState, level);

    // Both ends in one tick: the later request, the game-over screen, is the one carried out.
    level->oil->finish = true;
    level->update(STEP);
    EXPECT_NE(std::dynamic_pointer_cast<states::GameOver>(simulation.mNextState), nullptr);
}

TEST_F(GamestateTest, DestroyStopsTheMusicTheOilAndBothJetLoops)
{
    // Holding 37 and 65 together fires both jets, so after 40 ticks both jet loops and the oil's
    // sound exist.
    Input::i->mKeysDown = {37, 65};
    for (int32_t count = 0; count < 40; ++count)
    {
        tick();
    }
    auto left = level->player->soundLeft;
    auto right = level->player->soundRight;
    auto oil = level->oil->audio;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(oil, nullptr);
    auto music = SoundManager::music;
    // Destroy clears the music and both jet loop pointers after stopping them, but keeps the
    // finished oil sound in place.
    level->destroy();
    EXPECT_EQ(SoundManager::music, nullptr);
    EXPECT_TRUE(music->get_finished());
    EXPECT_TRUE(left->get_finished());
    EXPECT_TRUE(right->get_finished());
    EXPECT_TRUE(oil->get_finished());
    EXPECT_EQ(level->oil->audio, oil);
    EXPECT_EQ(level->player->soundLeft, nullptr);
    EXPECT_EQ(level->player->soundRight, nullptr);
}

// Starts from the tutorial state rather than a ready level, and clears Global after each test.
class TutoToLevel : public loadingTests::GameFixture
{
protected:
    void TearDown() override
    {
        Global::reset();
        GameFixture::TearDown();
    }
};

TEST_F(TutoToLevel, SpaceOnTheTutorialStartsTheLevel)
{
    start([] { return std::make_shared<states::Tuto>(); });
    settle();
    frame();
    EXPECT_NE(std::dynamic_pointer_cast<states::Tuto>(Simulation::i->mCurrentState), nullptr);
    // 32 is Space.
    Input::i->onKeyDown(32);
    frame();
    auto level = std::dynamic_pointer_cast<states::Gamestate>(Simulation::i->mCurrentState);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Global::gameState, level);
    EXPECT_EQ(SoundManager::musicName, "dive");
}

} // namespace
