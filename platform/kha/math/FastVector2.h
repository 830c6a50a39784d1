#pragma once

#include <cmath>

namespace kha::math
{

// A 2D vector of 32-bit floats. Its operations are inline: the shape importer works through millions of them,
// and a call each would cost more than the arithmetic.
struct FastVector2
{
    float x = 0.0f;
    float y = 0.0f;

    FastVector2() = default;
    FastVector2(float x_, float y_) : x(x_), y(y_) {}

    float get_length() const { return std::sqrt(x * x + y * y); }

    // Scales the vector to the given length; a zero vector stays zero.
    float set_length(float length)
    {
        const float current = get_length();
        if (current == 0.0f)
        {
            return 0.0f;
        }
        const float factor = length / current;
        x *= factor;
        y *= factor;
        return length;
    }

    FastVector2 add(const FastVector2& v) const { return {x + v.x, y + v.y}; }
    FastVector2 sub(const FastVector2& v) const { return {x - v.x, y - v.y}; }
    FastVector2 mult(float value) const { return {x * value, y * value}; }
    float dot(const FastVector2& v) const { return x * v.x + y * v.y; }
};

} // namespace kha::math
