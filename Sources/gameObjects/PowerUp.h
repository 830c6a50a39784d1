#pragma once

#include "com/framework/utils/Entity.h"

#include <memory>

class b2Body;

namespace box2d
{
class Body;
}
namespace com::gEngine::display
{
class Layer;
}
namespace extraSwf::display
{
class Sprite;
}

namespace gameObjects
{

// A snail: a sensor circle that starts 1000 pixels ahead of the crab at the middle of the screen, swims on
// at 200 pixels a second on a sine wave of 180 pixels (period 2π s), and dies when caught (grab, from the
// contact listener) or when more than 2000 pixels from the crab's x. destroy takes its body and movie away.
class PowerUp : public com::framework::utils::Entity
{
public:
    static constexpr double RADIUS = 40.0;
    static constexpr double AHEAD = 1000.0;
    static constexpr double SPEED = 200.0;
    static constexpr double AMPLITUDE = 180.0;
    static constexpr double LOST = 2000.0;

    // Needs Global::world and Global::player; adds the snail's movie to layer.
    explicit PowerUp(const std::shared_ptr<com::gEngine::display::Layer>& layer);

    std::shared_ptr<extraSwf::display::Sprite> display;
    b2Body* player = nullptr;
    // What update reads and moves: a view on player (tests swap in exact values).
    std::shared_ptr<box2d::Body> body;
    // Seconds since creation.
    double time = 0;

    void update(double dt) override;
    void destroy() override;
    // Runs inside the physics step: only marks the snail dead.
    void grab() { die(); }
};

} // namespace gameObjects
