/*
 * Holds the level's shared objects as static pointers and one 64-bit Mersenne Twister, seeded from
 * the system's random device at program start; random draws from it and seed restarts it. Each
 * physics body carries its entity's address as an integer in Box2D's user data field, written by
 * setUserData and read back by getUserData. createSensorBody builds on the shared world, so world
 * must be set before it is called.
 */
#include "Global.h"

#include "com/framework/utils/Entity.h"
#include "com/gEngine/display/Camera.h"
#include "gameObjects/Player.h"
#include "states/Gamestate.h"

#include <box2d/box2d.h>

std::shared_ptr<b2World> Global::world;
std::shared_ptr<gameObjects::Player> Global::player;
std::shared_ptr<com::gEngine::display::Camera> Global::camera;
std::shared_ptr<states::Gamestate> Global::gameState;
std::mt19937_64 Global::generator{std::random_device{}()};

double Global::random()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

void Global::seed(uint64_t value)
{
    generator.seed(value);
}

void Global::setUserData(b2Body& body, com::framework::utils::Entity* object)
{
    // A null object is stored as 0, which getUserData turns back into null.
    body.GetUserData().pointer = reinterpret_cast<uintptr_t>(object);
}

b2Body* Global::createSensorBody(double xMetres, const b2Shape& shape, com::framework::utils::Entity* owner)
{
    b2BodyDef definition;
    definition.type = b2_kinematicBody;
    // Every sensor body starts at height 0; only x is chosen by the caller.
    definition.position.Set(static_cast<float>(xMetres), 0.0f);
    b2Body* body = world->CreateBody(&definition);
    setUserData(*body, owner);

    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    body->SetFixedRotation(true);
    // Recomputes mass from the fixture's density of 1, after fixed rotation is set.
    body->ResetMassData();
    return body;
}

com::framework::utils::Entity* Global::getUserData(const b2Body& body)
{
    // Box2D 2.4 offers the user data only through a non-const body; reading it changes nothing.
    return reinterpret_cast<com::framework::utils::Entity*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

void Global::reset()
{
    // Released in the reverse of the order the members are declared, with the world last.
    gameState.reset();
    camera.reset();
    player.reset();
    world.reset();
}
