#pragma once

#include <cstdint>
#include <memory>
#include <random>

class b2Body;
class b2Shape;
class b2World;

namespace com::framework::utils
{
class Entity;
}
namespace com::gEngine::display
{
class Camera;
}
namespace gameObjects
{
class Player;
}
namespace states
{
class Gamestate;
}

// What the level's objects share: the physics world, the crab, the level's camera and the running level
// state. Gamestate::init sets them; nothing clears them, so after a level they keep its objects until the
// next level's init replaces them.
//
// Units: physics in metres, the display in pixels of the virtual screen, PIXELS_PER_METRE apart, y down.
//
// Every random number of the level (pattern choice, debris placement, camera shake) comes from one
// generator, so a test that seeds it replays a level exactly.
class Global
{
public:
    Global() = delete;

    static constexpr double PIXELS_PER_METRE = 30.0;
    static constexpr double toMetres(double pixels) { return pixels / PIXELS_PER_METRE; }
    static constexpr double toPixels(double metres) { return metres * PIXELS_PER_METRE; }

    static std::shared_ptr<b2World> world;
    static std::shared_ptr<gameObjects::Player> player;
    static std::shared_ptr<com::gEngine::display::Camera> camera;
    static std::shared_ptr<states::Gamestate> gameState;

    // Uniform in [0, 1) from the level's generator.
    static double random();
    // Restarts the generator (tests replay a level); the game seeds it once from the system.
    static void seed(uint64_t value);

    // A body's user data is the game object it carries (an entity), or none (null). (Box2D reads it only from a
    // non-const body.)
    static void setUserData(b2Body& body, com::framework::utils::Entity* object);
    static com::framework::utils::Entity* getUserData(const b2Body& body);

    // A kinematic sensor body of density 1 with fixed rotation at (xMetres, 0) in the level's world, carrying
    // owner: the oil slick and the snails are made this way.
    static b2Body* createSensorBody(double xMetres, const b2Shape& shape, com::framework::utils::Entity* owner);

    // Drops every reference (tests start fresh).
    static void reset();

private:
    static std::mt19937_64 generator;
};
