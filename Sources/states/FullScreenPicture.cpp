/*
 * Puts a full-screen picture from the sprite sheet database onto the engine's root display.
 */
#include "states/FullScreenPicture.h"

#include "com/basicDisplay/SpriteSheetDB.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"

#include <memory>

namespace states
{

void showFullScreen(const std::string& animationName)
{
    auto picture = std::make_shared<com::gEngine::display::BasicSprite>(
        com::basicDisplay::SpriteSheetDB::get_i()->getData(animationName));
    picture->x = -640;
    picture->y = -360;
    // Each call adds another picture on top; nothing here removes one.
    com::gEngine::GEngine::i->addChild(picture);
}

} // namespace states
