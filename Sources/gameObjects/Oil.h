#pragma once

#include "com/framework/utils/Entity.h"
#include "com/soundLib/SoundManager.h"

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

// The oil slick: a screen-high sensor box that creeps after the crab at 50 pixels a second and is pulled up
// to 2000 pixels behind it whenever it falls farther back. Within 1000 pixels it shakes the view, plays
// "SFX_Petroleo" louder and fades the music as it nears. Once the crab is dead (advanceFast) it runs past
// the place of death, 10 pixels a second faster on every update, and finishes 1000 pixels beyond it.
// Distances are measured from the slick's centre to the crab's x, in pixels.
class Oil : public com::framework::utils::Entity
{
public:
    static constexpr double HALF_WIDTH = 100.0;
    static constexpr double HALF_HEIGHT = 360.0;
    static constexpr double START_X = -520.0;
    static constexpr double SPEED = 50.0;
    static constexpr double FAST_GAIN = 10.0;
    static constexpr double NEAR = 1000.0;
    static constexpr double FAR = 2000.0;
    static constexpr double PAST = 1000.0;

    // Needs Global::world; adds the slick's movie to layer.
    explicit Oil(const std::shared_ptr<com::gEngine::display::Layer>& layer);

    std::shared_ptr<extraSwf::display::Sprite> display;
    b2Body* player = nullptr;
    // What update reads and moves: a view on player (tests swap in exact values).
    std::shared_ptr<box2d::Body> body;
    com::soundLib::SoundManager::ChannelRef audio;
    bool advanceFast = false;
    bool finish = false;

    void update(double dt) override;
    void killAudio();
    void startFast() { advanceFast = true; }
    bool isFinish() const { return finish; }

private:
    void fastRun(double dt);
    void normalRun(double dt);
    void playLoop();
    void showAtBody();
};

} // namespace gameObjects
