/*
 * Turns each new contact into a game effect: BeginContact wraps both Box2D bodies in Box2DBody
 * views and hands them to beginContact, which tests can call with exact bodies instead. Garbage
 * contacts are settled first and return, so they never reach the power-up or oil checks.
 */
#include "box2d/Box2DCollision.h"

#include "Global.h"
#include "box2d/Box2DBody.h"
#include "com/soundLib/SoundManager.h"
#include "gameObjects/Garbage.h"
#include "gameObjects/Oil.h"
#include "gameObjects/Player.h"
#include "gameObjects/PowerUp.h"
#include "states/Gamestate.h"

namespace box2d
{

void Box2DCollision::BeginContact(b2Contact* contact)
{
    beginContact(Box2DBody(contact->GetFixtureA()->GetBody()), Box2DBody(contact->GetFixtureB()->GetBody()));
}

void Box2DCollision::beginContact(const Body& a, const Body& b)
{
    auto* userA = a.getUserData();
    auto* userB = b.getUserData();
    auto* crabA = dynamic_cast<gameObjects::Player*>(userA);
    auto* crabB = dynamic_cast<gameObjects::Player*>(userB);
    // A contact with no Player on either side has no effect.
    if (!crabA && !crabB)
    {
        return;
    }
    auto* garbageA = dynamic_cast<gameObjects::Garbage*>(userA);
    auto* garbageB = dynamic_cast<gameObjects::Garbage*>(userB);
    if (garbageA || garbageB)
    {
        // Body B's speed breaks A, else A's speed breaks B: a garbage box never moves, so the speed that
        // counts is the crab's.
        if (b.getSpeed() >= BREAK_SPEED)
        {
            if (garbageA)
            {
                garbageA->hit();
            }
        }
        else if (a.getSpeed() >= BREAK_SPEED && garbageB)
        {
            garbageB->hit();
        }
        return;
    }
    auto* powerUpA = dynamic_cast<gameObjects::PowerUp*>(userA);
    auto* powerUpB = dynamic_cast<gameObjects::PowerUp*>(userB);
    if (powerUpA || powerUpB)
    {
        // A pickup needs the crab on one side and the power-up on the other.
        if (crabA && powerUpB)
        {
            crabA->levelUp();
            powerUpB->grab();
        }
        else if (crabB && powerUpA)
        {
            crabB->levelUp();
            powerUpA->grab();
        }
    }
    // Reached by any crab contact that is not garbage, including one that just took a power-up.
    if (dynamic_cast<gameObjects::Oil*>(userA) || dynamic_cast<gameObjects::Oil*>(userB))
    {
        com::soundLib::SoundManager::playFx("SFX_Dead");
        // gameOver keeps the crab alive once the win has started.
        if (Global::gameState)
        {
            Global::gameState->gameOver();
        }
    }
}

} // namespace box2d
