/*
 * Queues the win movie and sound. init clears to white, puts the movie over the screen at (-640,
 * -360), plays it once, fires the sound and refreshes input. update goes back to Menu as soon as
 * the movie's timeline is complete, without any input check.
 */
#include "states/Win.h"

#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/loading/basicResources/SoundLoader.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "states/Menu.h"

namespace states
{

void Win::update(double dt)
{
    State::update(dt);
    if (sprite->timeline.isComplete())
    {
        changeState(std::make_shared<Menu>());
    }
}

void Win::load(std::shared_ptr<com::loading::Resources> batch)
{
    batch->resources.push_back(std::make_shared<extraSwf::SwfLoader>("win_swf"));
    batch->resources.push_back(std::make_shared<com::loading::basicResources::SoundLoader>("win"));
}

void Win::init()
{
    sprite = std::make_shared<extraSwf::display::Sprite>("win_swf");
    stageColor(1, 1, 1, 1);
    sprite->x = -640.0f;
    sprite->y = -360.0f;
    com::gEngine::GEngine::i->addChild(sprite);
    sprite->timeline.loop = false;
    sprite->timeline.gotoAndPlay(0);
    com::soundLib::SoundManager::playFx("win");
    com::framework::utils::Input::i->update();
}

} // namespace states
