/*
 * Runs one play session. load queues every sound and movie plus the background picture. init
 * publishes the level, physics world and crab through Global, stacks three layers on the engine
 * and adds the crab, obstacle generator, walls and oil as child entities. Each update ticks the
 * children before stepping the world, then drives the camera, background and generator from the
 * crab's position. gameOver and win are called from elsewhere; win sets startWin, which freezes
 * the camera and, once the flash ends, leaves for the win screen.
 */
#include "states/Gamestate.h"

#include "Global.h"
#include "com/basicDisplay/SpriteSheetDB.h"
#include "com/framework/Simulation.h"
#include "com/gEngine/Filter.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Blend.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "com/gEngine/shaders/ShMirage.h"
#include "com/loading/basicResources/ImageLoader.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "box2d/Box2DCollision.h"
#include "gameObjects/LevelWalls.h"
#include "gameObjects/ObstacleGenerator.h"
#include "gameObjects/Oil.h"
#include "gameObjects/Player.h"
#include "gameObjects/PowerUp.h"
#include "helper/BackroundLoop.h"
#include "kha/audio1/AudioChannel.h"
#include "states/GameOver.h"
#include "states/Win.h"

#include <box2d/box2d.h>

namespace states
{

namespace
{

using com::gEngine::GEngine;
using com::gEngine::display::BasicSprite;
using com::gEngine::display::Layer;
using com::soundLib::SoundManager;

const char* const SOUNDS[] = {"dive",          "SFX_Petroleo", "SFX_ObstaCULO", "SFX_JetStartL", "SFX_JetLoopL",
                              "SFX_JetStartR", "SFX_JetLoopR", "SFX_Powerup",   "SFX_Dead"};
const char* const MOVIES[] = {"patron1_swf", "patron2_swf", "patron3_swf", "patron4_swf", "patron5_swf",
                              "garbage_swf", "oil_swf",     "caracol_swf", "flash_swf",   "death_swf"};
constexpr double SWF_OPTIMIZE = 2.0;
constexpr double SWF_SCALE = 0.1;
constexpr int32_t BACKGROUND_TILES = 3;
// Pixels between obstacle patterns.
constexpr double OBSTACLE_INTERVAL = 1500.0;

std::shared_ptr<extraSwf::SwfLoader> movie(const char* name)
{
    return std::make_shared<extraSwf::SwfLoader>(name, SWF_OPTIMIZE, SWF_SCALE);
}

} // namespace

Gamestate::Gamestate() = default;

Gamestate::~Gamestate() = default;

void Gamestate::load(std::shared_ptr<com::loading::Resources> batch)
{
    auto& list = batch->resources;
    for (const char* sound : SOUNDS)
    {
        list.push_back(std::make_shared<com::loading::basicResources::SoundLoader>(sound));
    }
    list.push_back(movie("cangre_swf"));
    list.push_back(std::make_shared<com::loading::basicResources::ImageLoader>("background"));
    for (const char* name : MOVIES)
    {
        list.push_back(movie(name));
    }
}

void Gamestate::init()
{
    // shared_from_this needs the level to be owned by a shared_ptr already; init on an instance
    // made any other way fails here.
    Global::gameState = shared_from_this();

    // No gravity; with sleeping allowed, bodies at rest drop out of the step until something wakes
    // them.
    world = std::make_shared<b2World>(b2Vec2(0.0f, 0.0f));
    world->SetAllowSleeping(true);
    Global::world = world;
    collision = std::make_shared<box2d::Box2DCollision>();
    world->SetContactListener(collision.get());
    // The camera shake draws from the level's one random source.
    com::gEngine::display::Camera::random = &Global::random;

    auto background = std::make_shared<Layer>();
    background->filter = std::make_shared<com::gEngine::Filter>(
        std::vector<std::shared_ptr<com::gEngine::painters::IPainter>>{
            com::gEngine::shaders::ShMirage::create(com::gEngine::display::Blend::blendDefault())},
        0.0f, 0.0f, 0.0f, 0.0f, false);
    GEngine::i->addChild(background);

    layer = std::make_shared<Layer>();
    GEngine::i->addChild(layer);

    player = std::make_shared<gameObjects::Player>(layer);
    Global::player = player;
    addChild(player);

    // update dereferences camera every frame without a check, so the stage must already hold a
    // camera when init runs.
    camera = stage->cameras.empty() ? nullptr : stage->cameras[0];

    SoundManager::playMusic("dive");

    std::vector<std::shared_ptr<BasicSprite>> tiles;
    // Tiles sit edge to edge from x = 0 along the top of the screen (y = -360); with a 1280 px
    // wide picture they start at 0, 1280 and 2560, and BackroundLoop gets them in that order.
    for (int32_t k = 0; k < BACKGROUND_TILES; ++k)
    {
        auto tile = std::make_shared<BasicSprite>(com::basicDisplay::SpriteSheetDB::get_i()->getData("background"));
        auto area = tile->localDrawArea();
        const double w = area->maxX - area->minX;
        tile->x = static_cast<float>(k * w);
        tile->y = -360.0f;
        tiles.push_back(tile);
        background->addChild(tile);
    }
    backgroundLoop = std::make_shared<helper::BackroundLoop>(tiles);

    obstacleGenerator = std::make_shared<gameObjects::ObstacleGenerator>(layer, OBSTACLE_INTERVAL);
    addChild(obstacleGenerator);
    addChild(std::make_shared<gameObjects::LevelWalls>());

    Global::camera = stage->cameras.empty() ? nullptr : stage->cameras[0];

    auto oilLayer = std::make_shared<Layer>();
    GEngine::i->addChild(oilLayer);
    oil = std::make_shared<gameObjects::Oil>(oilLayer);
    addChild(oil);
}

void Gamestate::update(double dt)
{
    // startWin is only set by win, together with flash, so flash is non-null whenever this reads
    // it.
    if (startWin && flash->timeline.isComplete())
    {
        changeState(std::make_shared<Win>());
    }
    State::update(dt);

    // Fixed iteration counts but a variable step taken straight from dt; ClearForces drops this
    // frame's applied forces so they don't carry into the next step.
    world->Step(static_cast<float>(dt), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    world->ClearForces();

    if (!startWin)
    {
        // The camera targets the negated crab x with y held at 0, so the view only scrolls
        // sideways; during the win sequence the target stays at its last value.
        camera->mTargetPos.x = static_cast<float>(-player->x);
        camera->mTargetPos.y = 0.0f;
    }
    // Uses the camera's actual x, not mTargetPos: with a 1280 px screen and camera x at -3000 the
    // loop gets 640 + 3000 = 3640.
    backgroundLoop->setPos(camera->mScreenWidth * 0.5 - static_cast<double>(camera->x));

    obstacleGenerator->x = player->x;

    timer += dt;
    // Reset to 0 rather than reduced by the period, so the overshoot is lost: at a steady dt of
    // 0.25 s the first power-up comes at 20.25 s and the next 20.25 s later.
    if (timer > POWER_UP_PERIOD)
    {
        addChild(std::make_shared<gameObjects::PowerUp>(layer));
        timer = 0;
    }

    // The switch waits on the oil's finish flag; gameOver only speeds the oil up.
    if (oil->finish)
    {
        changeState(std::make_shared<GameOver>());
    }
}

void Gamestate::gameOver()
{
    if (startWin)
    {
        return;
    }
    player->die();
    oil->advanceFast = true;
}

void Gamestate::win()
{
    startWin = true;
    flash = std::make_shared<extraSwf::display::Sprite>("flash_swf");
    const auto& view = stage->cameras[0];
    // Puts the flash at the top-left of the current view: with camera x at -2000 the flash lands
    // at x = 2000 - 640 = 1360, and y follows the same rule.
    flash->x = -view->x - 640.0f;
    flash->y = -view->y - 360.0f;
    flash->timeline.loop = false;
    flash->timeline.gotoAndPlay(0);
    GEngine::i->addChild(flash);
}

void Gamestate::destroy()
{
    // Base teardown runs first; the null checks let destroy run even if init never made the oil or
    // crab.
    State::destroy();
    SoundManager::stopMusic();
    if (oil && oil->audio)
    {
        oil->audio->stop();
    }
    if (player)
    {
        player->stopSounds();
    }
}

} // namespace states
