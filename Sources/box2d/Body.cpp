/*
 * Euclidean length of the velocity: (3, 4) gives 5 m/s.
 */
#include "box2d/Body.h"

#include <cmath>

namespace box2d
{

double Body::getSpeed() const
{
    return std::hypot(getVelocityX(), getVelocityY());
}

} // namespace box2d
