#pragma once

namespace com::helpers
{

// A 2D point of 32-bit floats, mutated in place.
class FastPoint
{
public:
    float x = 0.0f;
    float y = 0.0f;

    FastPoint() = default;
    FastPoint(float x_, float y_) : x(x_), y(y_) {}

    FastPoint clone() const { return *this; }
    void setTo(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
};

} // namespace com::helpers
