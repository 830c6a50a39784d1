/*
 * Builds one kinematic body carrying a floor box and a ceiling box, and on every update moves it
 * to the player's x.
 */
#include "gameObjects/LevelWalls.h"

#include "Global.h"
#include "gameObjects/Player.h"

#include <box2d/box2d.h>

namespace gameObjects
{

LevelWalls::LevelWalls()
{
    b2BodyDef definition;
    definition.type = b2_kinematicBody;
    player = Global::world->CreateBody(&definition);

    // The pixel constants are converted to metres, as the physics world expects.
    const auto halfLength = static_cast<float>(Global::toMetres(HALF_LENGTH));
    const auto halfThickness = static_cast<float>(Global::toMetres(HALF_THICKNESS));
    const auto offset = static_cast<float>(Global::toMetres(OFFSET));
    b2PolygonShape floor;
    floor.SetAsBox(halfLength, halfThickness, b2Vec2(0.0f, offset), 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &floor;
    fixture.density = 1.0f;
    player->CreateFixture(&fixture);
    b2PolygonShape ceiling;
    ceiling.SetAsBox(halfLength, halfThickness, b2Vec2(0.0f, -offset), 0.0f);
    // The floor gets density 1 and the ceiling density 0; a kinematic body's motion does not
    // depend on its mass.
    player->CreateFixture(&ceiling, 0.0f);

    player->SetFixedRotation(true);
    player->ResetMassData();
    player->ResetMassData();
    // Starts at 50 pixels per second, but update sets the position directly on every frame.
    player->SetLinearVelocity(b2Vec2(static_cast<float>(Global::toMetres(50.0)), 0.0f));
}

void LevelWalls::update(double dt)
{
    Entity::update(dt);
    // Follows the player's x in pixels, with y fixed at 0 and the angle kept.
    player->SetTransform(b2Vec2(static_cast<float>(Global::toMetres(Global::player->x)), 0.0f), player->GetAngle());
}

} // namespace gameObjects
