/*
 * Out-of-line bodies of the 2D float vector's arithmetic; set_length alone changes the vector, the
 * rest return new values.
 */
#include "kha/math/FastVector2.h"

#include <cmath>

namespace kha::math
{

float FastVector2::get_length() const
{
    return std::sqrt(x * x + y * y);
}

float FastVector2::set_length(float length)
{
    const float current = get_length();
    // A zero vector has no direction to scale along, so it stays (0, 0) and 0 is returned for any
    // length asked.
    if (current == 0.0f)
    {
        return 0.0f;
    }
    const float factor = length / current;
    x *= factor;
    y *= factor;
    return length;
}

FastVector2 FastVector2::add(const FastVector2& v) const
{
    return {x + v.x, y + v.y};
}

FastVector2 FastVector2::sub(const FastVector2& v) const
{
    return {x - v.x, y - v.y};
}

FastVector2 FastVector2::mult(float value) const
{
    return {x * value, y * value};
}

float FastVector2::dot(const FastVector2& v) const
{
    return x * v.x + y * v.y;
}

} // namespace kha::math
