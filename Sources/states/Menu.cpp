/*
 * Queues the "inicio" picture and shows it full screen on init; each update ticks the children,
 * then moves to Tuto when the advance test passes.
 */
#include "states/Menu.h"

#include "com/loading/basicResources/ImageLoader.h"
#include "states/Advance.h"
#include "states/FullScreenPicture.h"
#include "states/Tuto.h"

namespace states
{

void Menu::update(double dt)
{
    State::update(dt);
    if (advancePressed())
    {
        changeState(std::make_shared<Tuto>());
    }
}

void Menu::load(std::shared_ptr<com::loading::Resources> batch)
{
    batch->resources.push_back(std::make_shared<com::loading::basicResources::ImageLoader>("inicio"));
}

void Menu::init()
{
    showFullScreen("inicio");
}

} // namespace states
