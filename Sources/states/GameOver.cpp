/*
 * Queues the game-over movie, then plays it once from its first frame with its top-left corner at
 * (-640, -360). update ignores the advance test until the timeline reports completion, and only
 * then swaps in a fresh Gamestate.
 */
#include "states/GameOver.h"

#include "com/gEngine/GEngine.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "states/Advance.h"
#include "states/Gamestate.h"

namespace states
{

void GameOver::update(double dt)
{
    State::update(dt);
    if (!display->timeline.isComplete())
    {
        return;
    }
    if (advancePressed())
    {
        changeState(std::make_shared<Gamestate>());
    }
}

void GameOver::load(std::shared_ptr<com::loading::Resources> batch)
{
    batch->resources.push_back(std::make_shared<extraSwf::SwfLoader>("gameOver_swf", 2.0, 0.1));
}

void GameOver::init()
{
    display = std::make_shared<extraSwf::display::Sprite>("gameOver_swf");
    display->timeline.loop = false;
    display->x = -640.0f;
    display->y = -360.0f;
    display->timeline.gotoAndPlay(0);
    com::gEngine::GEngine::i->addChild(display);
}

} // namespace states
