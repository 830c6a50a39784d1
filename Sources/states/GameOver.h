#pragma once

#include "com/framework/utils/State.h"

#include <memory>

namespace extraSwf::display
{
class Sprite;
}

namespace states
{

// The game-over screen: the "gameOver_swf" movie played once over the whole screen; once it has ended, the
// advance key or button starts a fresh level. Presses while it plays are not remembered.
class GameOver : public com::framework::utils::State
{
public:
    std::shared_ptr<extraSwf::display::Sprite> display;

    void update(double dt) override;
    void load(std::shared_ptr<com::loading::Resources> batch) override;
    void init() override;
};

} // namespace states
