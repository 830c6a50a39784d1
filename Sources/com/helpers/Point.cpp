/*
 * Implements the double-precision point: length and distance by Pythagoras in double,
 * normalization by dividing through the length, and a plain linear interpolation on numbers.
 */
#include "com/helpers/Point.h"

#include <cmath>

namespace com::helpers
{

void Point::setTo(double x_, double y_)
{
    x = x_;
    y = y_;
}

double Point::length() const
{
    return std::sqrt(x * x + y * y);
}

void Point::normalize()
{
    double len = length();
    x = x / len;
    y = y / len;
}

double Point::Lerp(double a, double b, double t)
{
    // t = 0 gives a and t = 1 gives b. Example: Lerp(2, 6, 0.25) = 1.5 + 1.5 = 3.
    return (1 - t) * a + b * t;
}

double Point::Length(const Point& p, const Point& q)
{
    double dy = p.y - q.y;
    double dx = p.x - q.x;
    return std::sqrt(dy * dy + dx * dx);
}

} // namespace com::helpers
