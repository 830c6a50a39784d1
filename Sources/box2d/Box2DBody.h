#pragma once

#include "box2d/Body.h"

class b2Body;

namespace box2d
{

// A Body on a Box2D body, which it does not own (the world does).
class Box2DBody : public Body
{
public:
    explicit Box2DBody(b2Body* body_) : body(body_) {}

    b2Body* body;

    double getX() const override;
    double getY() const override;
    double getVelocityX() const override;
    double getVelocityY() const override;
    void setVelocity(double vx, double vy) override;
    void setPosition(double x, double y) override;
    com::framework::utils::Entity* getUserData() const override;
};

} // namespace box2d
