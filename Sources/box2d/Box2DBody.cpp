/*
 * Forwards each Body call to the wrapped b2Body, widening Box2D's 32-bit floats to double on reads
 * and narrowing doubles to float on writes.
 */
#include "box2d/Box2DBody.h"

#include "Global.h"

#include <box2d/box2d.h>

namespace box2d
{

double Box2DBody::getX() const
{
    return body->GetPosition().x;
}

double Box2DBody::getY() const
{
    return body->GetPosition().y;
}

double Box2DBody::getVelocityX() const
{
    return body->GetLinearVelocity().x;
}

double Box2DBody::getVelocityY() const
{
    return body->GetLinearVelocity().y;
}

void Box2DBody::setVelocity(double vx, double vy)
{
    // Values narrow to float, so a write followed by a read may not return exactly the same
    // double.
    body->SetLinearVelocity(b2Vec2(static_cast<float>(vx), static_cast<float>(vy)));
}

void Box2DBody::setPosition(double x, double y)
{
    // SetTransform sets the angle too, so the current angle is passed back to keep it.
    body->SetTransform(b2Vec2(static_cast<float>(x), static_cast<float>(y)), body->GetAngle());
}

com::framework::utils::Entity* Box2DBody::getUserData() const
{
    return Global::getUserData(*body);
}

} // namespace box2d
