#pragma once

#include <box2d/box2d.h>

namespace box2d
{

class Body;

// Turns the start of a contact between the crab and another object into a game event: garbage rammed at
// 15 m/s or more breaks, a snail is taken, the oil kills (unless the win has started). Contacts without the
// crab do nothing. Runs inside b2World::Step, so it only sets flags, plays sounds and starts the win; the
// bodies go in later entity updates.
class Box2DCollision : public b2ContactListener
{
public:
    static constexpr double BREAK_SPEED = 15.0;

    void BeginContact(b2Contact* contact) override;
    // The same decisions on the two bodies of a contact.
    static void beginContact(const Body& a, const Body& b);
};

} // namespace box2d
