#pragma once

namespace kha::math
{

// A 4D vector of 32-bit floats; w defaults to 1 so that a point is (x, y, z, 1).
struct FastVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    FastVector4() = default;
    FastVector4(float x_, float y_, float z_ = 0.0f, float w_ = 1.0f) : x(x_), y(y_), z(z_), w(w_) {}
};

} // namespace kha::math
