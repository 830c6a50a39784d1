/*
 * Works like the title screen, with the "tuto" picture, leading into a new Gamestate; init
 * refreshes input once right after showing the picture, so the advance test starts from this
 * frame's state.
 */
#include "states/Tuto.h"

#include "com/framework/utils/Input.h"
#include "com/loading/basicResources/ImageLoader.h"
#include "states/Advance.h"
#include "states/FullScreenPicture.h"
#include "states/Gamestate.h"

namespace states
{

void Tuto::update(double dt)
{
    State::update(dt);
    if (advancePressed())
    {
        changeState(std::make_shared<Gamestate>());
    }
}

void Tuto::load(std::shared_ptr<com::loading::Resources> batch)
{
    batch->resources.push_back(std::make_shared<com::loading::basicResources::ImageLoader>("tuto"));
}

void Tuto::init()
{
    showFullScreen("tuto");
    com::framework::utils::Input::i->update();
}

} // namespace states
