#pragma once

namespace kha::math
{

// A 2D vector of 32-bit floats.
struct FastVector2
{
    float x = 0.0f;
    float y = 0.0f;

    FastVector2() = default;
    FastVector2(float x_, float y_) : x(x_), y(y_) {}

    float get_length() const;
    // Scales the vector to the given length; a zero vector stays zero.
    float set_length(float length);

    FastVector2 add(const FastVector2& v) const;
    FastVector2 sub(const FastVector2& v) const;
    FastVector2 mult(float value) const;
    float dot(const FastVector2& v) const;
};

} // namespace kha::math
