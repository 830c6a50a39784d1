#pragma once

#include "com/framework/utils/Entity.h"

class b2Body;

namespace gameObjects
{

// The ceiling and the floor: one kinematic body kept at the crab's x at the middle of the screen, with two
// 1280 by 20 pixel boxes 365 pixels above and below it (inner faces 5 pixels inside the screen's edges).
class LevelWalls : public com::framework::utils::Entity
{
public:
    static constexpr double HALF_LENGTH = 640.0;
    static constexpr double HALF_THICKNESS = 10.0;
    static constexpr double OFFSET = 365.0;

    // Needs Global::world.
    LevelWalls();

    b2Body* player = nullptr;

    void update(double dt) override;
};

} // namespace gameObjects
