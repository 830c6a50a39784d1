#pragma once

#include "com/framework/utils/Entity.h"

#include <memory>
#include <vector>

class b2Body;

namespace extraSwf::display
{
class Sprite;
}

namespace gameObjects
{

// A breakable junk cluster: a kinematic box and its debris pieces (each the first clip of a "garbage_swf"
// movie, shown at half size looping "idle"). A hit (the crab at 15 m/s or more, from the contact listener,
// inside the physics step) only sets explode, plays "SFX_ObstaCULO" and starts every piece's "start"; the
// next update, outside the step, destroys the box, and each piece whose "start" has ended loops "loop".
// When every piece loops the cluster dies. The debris stay in their pattern's layer.
class Garbage : public com::framework::utils::Entity
{
public:
    static constexpr float PIECE_SCALE = 0.5f;

    // pieces: the "garbage_swf" movies; raises an error for one without a child clip. The box carries this
    // cluster as its user data from here on.
    Garbage(const std::vector<std::shared_ptr<extraSwf::display::Sprite>>& pieces, b2Body* collision_);

    // Null once destroyed.
    b2Body* collision = nullptr;
    // The pieces that have not switched to "loop" yet.
    std::vector<std::shared_ptr<extraSwf::display::Sprite>> displays;
    bool explode = false;

    void hit();
    void update(double dt) override;
    // Destroys the box if it is still in the world (outside the physics step only).
    void removeBody();
};

} // namespace gameObjects
