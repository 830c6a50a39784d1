/*
 * Takes down one placed pattern together with its layer, its static boxes and its garbage
 * clusters.
 */
#include "gameObjects/Obstacle.h"

#include "com/gEngine/display/Layer.h"
#include "gameObjects/Garbage.h"

#include <box2d/box2d.h>

namespace gameObjects
{

void Obstacle::destroy()
{
    displays->removeFromParent();
    for (b2Body* body : collision)
    {
        body->GetWorld()->DestroyBody(body);
    }
    collision.clear();
    for (const auto& cluster : garbage)
    {
        // removeBody does nothing for a cluster whose update has already destroyed its box.
        cluster->removeBody();
        cluster->die();
    }
}

} // namespace gameObjects
