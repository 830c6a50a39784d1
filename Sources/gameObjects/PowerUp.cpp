/*
 * Runs the snail power-up: a sensor circle created ahead of the crab with a constant x velocity,
 * whose y is forced each update onto a sine of its age. Its movie follows the body. It dies when
 * grabbed or when too far from the crab, and destroy frees the body and removes the movie.
 */
#include "gameObjects/PowerUp.h"

#include "Global.h"
#include "box2d/Box2DBody.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Player.h"

#include <box2d/box2d.h>

#include <cmath>

namespace gameObjects
{

PowerUp::PowerUp(const std::shared_ptr<com::gEngine::display::Layer>& layer)
{
    display = std::make_shared<extraSwf::display::Sprite>("caracol_swf");
    display->timeline.gotoAndPlay(0);
    layer->addChild(display);

    b2CircleShape shape;
    shape.m_radius = static_cast<float>(Global::toMetres(RADIUS));
    // The x is taken from the crab's last copied display x plus 1000, converted to metres.
    player = Global::createSensorBody(Global::toMetres(Global::player->x + AHEAD), shape, this);

    body = std::make_shared<box2d::Box2DBody>(player);
    body->setVelocity(Global::toMetres(SPEED), body->getVelocityY());
}

void PowerUp::update(double dt)
{
    Entity::update(dt);
    // The rest still runs; the level's entity pass destroys a dead snail right after this update.
    if (std::abs(Global::player->x - Global::toPixels(body->getX())) > LOST)
    {
        die();
    }
    time += dt;
    // The y is overwritten each update rather than simulated: at time π/2 s the snail is 180 px
    // below y 0, and at 3π/2 s it is 180 px above.
    body->setPosition(body->getX(), Global::toMetres(AMPLITUDE * std::sin(time)));
    display->x = static_cast<float>(Global::toPixels(body->getX()));
    display->y = static_cast<float>(Global::toPixels(body->getY()));
}

void PowerUp::destroy()
{
    Entity::destroy();
    // The null check lets a repeated destroy skip the already freed body.
    if (player)
    {
        player->GetWorld()->DestroyBody(player);
        player = nullptr;
    }
    display->removeFromParent();
}

} // namespace gameObjects
