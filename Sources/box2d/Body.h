#pragma once

namespace com::framework::utils
{
class Entity;
}

namespace box2d
{

// The little of a physics body that the level's objects read and write, in metres and metres per second.
// The game runs it on Box2D (Box2DBody); tests put exact values behind it to check the decisions on edges
// that Box2D's 32-bit floats would blur.
class Body
{
public:
    virtual ~Body() = default;

    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual double getVelocityX() const = 0;
    virtual double getVelocityY() const = 0;
    virtual void setVelocity(double vx, double vy) = 0;
    // Moves the body at once, keeping its angle.
    virtual void setPosition(double x, double y) = 0;
    // The game object the body carries, or null.
    virtual com::framework::utils::Entity* getUserData() const = 0;

    // Length of the linear velocity.
    double getSpeed() const;
};

} // namespace box2d
