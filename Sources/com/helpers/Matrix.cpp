/*
 * Implements the SWF-style affine matrix as six float fields that setters, products, inversion,
 * rotation and scaling rewrite in place. Points are treated as rows, so concat(m) applies this
 * matrix before m. Likewise, rotate, scale and translate act on the output of the existing
 * transform. Trigonometry, and some products, are computed in double and rounded back to float on
 * store.
 */
#include "com/helpers/Matrix.h"

#include "lang/Text.h"

#include <cmath>

namespace com::helpers
{

Matrix::Matrix(float a_, float b_, float c_, float d_, float tx_, float ty_)
    : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_)
{
}

void Matrix::identity()
{
    setTo(1, 0, 0, 1, 0, 0);
}

void Matrix::setTo(float a_, float b_, float c_, float d_, float tx_, float ty_)
{
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    tx = tx_;
    ty = ty_;
}

Matrix Matrix::mult(const Matrix& m) const
{
    // Row-vector product of this and m. Example: scale 2 (a = d = 2) then translate tx = 5 gives a
    // = 2, tx = 5, so (1, 0) maps to (7, 0).
    return Matrix(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                  tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

void Matrix::concat(const Matrix& m)
{
    *this = mult(m);
}

Matrix& Matrix::invert()
{
    float det = a * d - b * c;
    if (det == 0.0f)
    {
        setTo(0, 0, 0, 0, -tx, -ty);
        return *this;
    }
    // The reciprocal of the determinant is taken in double and then applied in float. Example: a =
    // 2, d = 4, tx = 6 gives det 8, k = 0.125, na = 0.5, nd = 0.25, ntx = -3.
    auto k = static_cast<float>(1.0 / static_cast<double>(det));
    float na = d * k;
    float nb = -b * k;
    float nc = -c * k;
    float nd = a * k;
    // The new translation is the old one passed through the inverted linear part, then negated.
    float ntx = -(na * tx) - nc * ty;
    float nty = -(nb * tx) - nd * ty;
    setTo(na, nb, nc, nd, ntx, nty);
    return *this;
}

void Matrix::rotate(float angle)
{
    double cosA = std::cos(static_cast<double>(angle));
    double sinA = std::sin(static_cast<double>(angle));
    // Rotates the row (u, v). Applied to (a, b), (c, d) and (tx, ty), it appends the rotation
    // after the current transform. Example: angle pi/2 turns a = 1, b = 0 into a = 0, b = 1, so
    // (1, 0) then maps to (0, 1).
    auto turn = [&](float u, float v, float& first, float& second)
    {
        double du = u;
        double dv = v;
        first = static_cast<float>(du * cosA - dv * sinA);
        second = static_cast<float>(du * sinA + dv * cosA);
    };
    float na, nb, nc, nd, ntx, nty;
    turn(a, b, na, nb);
    turn(c, d, nc, nd);
    turn(tx, ty, ntx, nty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::scale(float sx, float sy)
{
    // Columns are scaled, translation included, so the scale follows the current transform: tx = 3
    // with sx = 2 becomes 6.
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

void Matrix::translate(float dx, float dy)
{
    // The offset is added after the linear part, so it is neither scaled nor rotated by it.
    tx += dx;
    ty += dy;
}

void Matrix::setRotation(float angle, float s)
{
    double scale64 = s;
    a = d = static_cast<float>(std::cos(static_cast<double>(angle)) * scale64);
    c = static_cast<float>(std::sin(static_cast<double>(angle)) * scale64);
    b = -c;
}

void Matrix::createBox(float scaleX, float scaleY, float rotation, float tx_, float ty_)
{
    // An exact zero rotation skips the trigonometry, so a and d are exactly the given scales.
    if (rotation != 0.0f)
    {
        double cosR = std::cos(static_cast<double>(rotation));
        double sinR = std::sin(static_cast<double>(rotation));
        double sx = scaleX;
        double sy = scaleY;
        a = static_cast<float>(sx * cosR);
        b = static_cast<float>(sy * sinR);
        c = static_cast<float>(-sx * sinR);
        d = static_cast<float>(sy * cosR);
    }
    else
    {
        a = scaleX;
        b = 0;
        c = 0;
        d = scaleY;
    }
    tx = tx_;
    ty = ty_;
}

void Matrix::createGradientBox(float width, float height, float rotation, float tx_, float ty_)
{
    // Example: a 100-pixel-wide box gives a = 100 / 1638.4, about 0.061.
    a = static_cast<float>(static_cast<double>(width) / 1638.4);
    d = static_cast<float>(static_cast<double>(height) / 1638.4);
    if (rotation != 0.0f)
    {
        double cosR = std::cos(static_cast<double>(rotation));
        double sinR = std::sin(static_cast<double>(rotation));
        double scaledA = a;
        double scaledD = d;
        b = static_cast<float>(scaledD * sinR);
        c = static_cast<float>(-(scaledA * sinR));
        a = static_cast<float>(scaledA * cosR);
        d = static_cast<float>(scaledD * cosR);
    }
    else
    {
        b = 0;
        c = 0;
    }
    // The translation is the box's centre plus the offset: width 100 with tx_ = 10 gives tx = 60.
    tx = static_cast<float>(static_cast<double>(width) * 0.5 + static_cast<double>(tx_));
    ty = static_cast<float>(static_cast<double>(height) * 0.5 + static_cast<double>(ty_));
}

FastPoint Matrix::transformPoint(const FastPoint& p) const
{
    return FastPoint(p.x * a + p.y * c + tx, p.x * b + p.y * d + ty);
}

FastPoint Matrix::deltaTransformPoint(const FastPoint& p) const
{
    return FastPoint(p.x * a + p.y * c, p.x * b + p.y * d);
}

std::string Matrix::toString() const
{
    return lang::cat("(a=", a, ", b=", b, ", c=", c, ", d=", d, ", tx=", tx, ", ty=", ty, ")");
}

} // namespace com::helpers
