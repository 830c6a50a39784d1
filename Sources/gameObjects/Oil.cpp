/*
 * Runs the oil slick that chases the crab, a sensor body in the physics world with a movie that
 * follows it. update picks one of two modes each tick. normalRun trails the crab, pulls the slick
 * forward when it lags and sets the loop sound, camera shake and music by distance. fastRun speeds
 * it up until it finishes past the crab. It reads Global::player->x, so the player must exist
 * before the first update.
 */
#include "gameObjects/Oil.h"

#include "Global.h"
#include "box2d/Box2DBody.h"
#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "extraSwf/display/Sprite.h"
#include "gameObjects/Player.h"
#include "kha/audio1/AudioChannel.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace gameObjects
{

using com::soundLib::SoundManager;

Oil::Oil(const std::shared_ptr<com::gEngine::display::Layer>& layer)
{
    display = std::make_shared<extraSwf::display::Sprite>("oil_swf");
    layer->addChild(display);
    // Starts the movie where showAtBody puts it for a body at y 0, before the first update moves
    // it.
    display->y = -360.0f;

    b2PolygonShape shape;
    shape.SetAsBox(static_cast<float>(Global::toMetres(HALF_WIDTH)), static_cast<float>(Global::toMetres(HALF_HEIGHT)));
    player = Global::createSensorBody(Global::toMetres(START_X), shape, this);

    body = std::make_shared<box2d::Box2DBody>(player);
    // Only the x velocity is set here, converted from pixels a second; normalRun never sets it
    // again, and fastRun adds to it.
    body->setVelocity(Global::toMetres(SPEED), body->getVelocityY());
}

void Oil::update(double dt)
{
    if (finish)
    {
        return;
    }
    if (advanceFast)
    {
        fastRun(dt);
    }
    else
    {
        normalRun(dt);
    }
}

void Oil::fastRun(double dt)
{
    // The gain is per update, not scaled by dt: starting from 50 px/s, ten fast updates later the
    // slick moves at 150 px/s.
    body->setVelocity(body->getVelocityX() + Global::toMetres(FAST_GAIN), body->getVelocityY());
    showAtBody();
    const double crabX = Global::player->x;
    if (static_cast<double>(display->x) > crabX + PAST)
    {
        // Once finish is set, update returns at once, so the zero velocity keeps the slick where
        // it stopped.
        finish = true;
        body->setVelocity(0.0, 0.0);
    }
    // r is the crab's lead over the slick in units of 1000 px: 500 px behind gives r 0.5 and
    // volume 1.5; 500 px past gives r -0.5 and volume 0.5.
    const double r = (crabX - Global::toPixels(body->getX())) / PAST;
    playLoop();
    if (audio)
    {
        // Louder than 1 while still behind the crab (the mixer saturates), silent, not negative, past 1000.
        audio->set_volume(std::max(0.0, r + 1.0));
    }
    Entity::update(dt);
}

void Oil::normalRun(double dt)
{
    Entity::update(dt);
    const double crabX = Global::player->x;
    // d is measured before the jump below and is not recomputed, so a pulled-up slick takes the
    // far branch this tick.
    double d = crabX - Global::toPixels(body->getX());
    if (d > FAR)
    {
        body->setPosition(Global::toMetres(crabX - FAR), 0.0);
    }
    if (d < NEAR)
    {
        // Past the crab (only during the win) counts as right on it.
        if (d < 0)
        {
            d = 0.01;
        }
        // For example, d 250 gives r 0.25: a shake of 7.5, a loop volume of 0.75 and music at
        // 0.25.
        const double r = d / NEAR;
        Global::camera->shake(1.0, 10.0 * (1.0 - r), 10.0 * (1.0 - r), 0.1);
        playLoop();
        if (audio)
        {
            audio->set_volume(std::abs(1.0 - r));
        }
        SoundManager::musicVolume(r);
    }
    else if (audio)
    {
        // The channel is dropped as well as stopped, so playLoop asks for a fresh one when the
        // slick comes near again.
        audio->stop();
        audio = nullptr;
    }
    showAtBody();
}

void Oil::playLoop()
{
    // A muted or full mixer gives no channel: ask again next update.
    if (!audio)
    {
        audio = SoundManager::playFx("SFX_Petroleo", true);
    }
}

void Oil::showAtBody()
{
    // The movie's x is the body's centre, but its y is the body's top edge.
    display->x = static_cast<float>(Global::toPixels(body->getX()));
    display->y = static_cast<float>(Global::toPixels(body->getY()) - HALF_HEIGHT);
}

void Oil::killAudio()
{
    if (audio)
    {
        // audio stays set after stop, so a later playLoop does not request another channel.
        audio->stop();
    }
}

} // namespace gameObjects
