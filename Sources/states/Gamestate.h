#pragma once

#include "com/framework/utils/State.h"

#include <memory>

class b2World;

namespace com::gEngine::display
{
class Camera;
class Layer;
} // namespace com::gEngine::display
namespace extraSwf::display
{
class Sprite;
}
namespace gameObjects
{
class ObstacleGenerator;
class Oil;
class Player;
} // namespace gameObjects
namespace helper
{
class BackroundLoop;
}
namespace box2d
{
class Box2DCollision;
}

namespace states
{

// The level. init builds the physics world (no gravity), the three layers (the mirage-filtered background
// tiles, the middle layer with the crab and the level's objects, the oil slick's layer on top), the crab,
// the obstacles, the walls, the oil slick and the "dive" music; update runs the entities, one physics step,
// the camera (following the crab's x only), the background, a power-up every 20 s, and the two ends: the
// oil slick's finished run asks for the game-over screen, the win flash's end for the win screen.
//
// Made with std::make_shared: init hands the running level to Global.
class Gamestate : public com::framework::utils::State, public std::enable_shared_from_this<Gamestate>
{
public:
    static constexpr double POWER_UP_PERIOD = 20.0;
    static constexpr int32_t VELOCITY_ITERATIONS = 4;
    static constexpr int32_t POSITION_ITERATIONS = 2;

    Gamestate();
    ~Gamestate() override;

    std::shared_ptr<b2World> world;
    std::shared_ptr<gameObjects::Player> player;
    std::shared_ptr<com::gEngine::display::Camera> camera;
    std::shared_ptr<gameObjects::ObstacleGenerator> obstacleGenerator;
    std::shared_ptr<com::gEngine::display::Layer> layer;
    std::shared_ptr<gameObjects::Oil> oil;
    std::shared_ptr<helper::BackroundLoop> backgroundLoop;
    // Seconds since the last power-up was made.
    double timer = 0;
    bool startWin = false;
    // The newest win flash; null until win.
    std::shared_ptr<extraSwf::display::Sprite> flash;
    // The world's contact listener; the world keeps a plain pointer to it.
    std::shared_ptr<box2d::Box2DCollision> collision;

    void update(double dt) override;
    void destroy() override;
    void load(std::shared_ptr<com::loading::Resources> batch) override;
    void init() override;

    // The crab dies and the oil slick runs past it; nothing during the win sequence.
    void gameOver();
    // Starts the win sequence with a flash over the current view; each call makes a new flash.
    void win();
};

} // namespace states
