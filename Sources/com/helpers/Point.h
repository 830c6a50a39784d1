#pragma once

namespace com::helpers
{

// A 2D point of 64-bit floats, mutated in place.
class Point
{
public:
    double x = 0.0;
    double y = 0.0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    Point clone() const { return *this; }
    void setTo(double x_, double y_);
    double length() const;
    // Divides both coordinates by the length; a zero point becomes NaN (no guard).
    void normalize();

    // (1 - t) * a + b * t on plain numbers.
    static double Lerp(double a, double b, double t);
    // Distance between p and q.
    static double Length(const Point& p, const Point& q);
};

} // namespace com::helpers
