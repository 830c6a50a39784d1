#include "com/gEngine/display/SpriteCorners.h"

namespace com::gEngine::display
{

using kha::math::FastMatrix4;

// Why the planar corners are the chain's, bit for bit.
//
// Every factor after the transform (the two translations, R and S) has the z row and column and the w row of the
// identity, written as the constants +0 and 1, and so has the corner vector (z 0, w 1). The x row of a product
// depends only on the x row of its left factor, (A B)(c, 0) = A(0, 0) B(c, 0) + ... + A(3, 0) B(c, 3), so the
// corner's x depends on the transform's x row alone (_00, _10, _20, _30) and its y on the y row: the z and w rows
// never enter. For a row (a0, a1, a2, a3) of the transform the products give, with the terms left out:
//
//   T(x + pivot)   a0, a1, a2, p = a0 (x + pivotX) + a1 (y + pivotY) + a3
//   T(-pivot)      a0, a1, a2, q = a0 (-pivotX) + a1 (-pivotY) + p
//   R              b0 = a0 cosAng + a1 sinAng, b1 = a0 (-sinAng) + a1 cosAng, a2, q
//   T(offset)      b0, b1, a2, s = b0 offsetX + b1 offsetY + q
//   S              b0 scaleX, b1 scaleY, a2, s
//   the corner     (b0 scaleX) (vx - pivotX) + (b1 scaleY) (vy - pivotY) + s
//
// Each term left out is t * 1, which is t exactly, or t * 0, which is +0 or -0 for a finite t. Adding a zero to a
// finite value keeps its value: the same bits when it is not zero, a zero of either sign when it is (-0 + +0 is
// +0). So while every value is finite, the terms left out change no value of the x and y rows, at most the sign
// of a value that is zero; and such a sign reaches later results only as a zero (a product with a zero is a zero,
// a sum with a zero keeps the other value). A corner coordinate that is finite and not zero is therefore the
// chain's, bit for bit.
//
// Finite: each value kept reaches the corner through products and sums, and neither turns an infinity or a NaN
// back into a finite value (inf * 0 is NaN), so a finite corner means every kept value was finite and every term
// left out a zero; a2 alone never reaches the corner, which is what applies checks. A corner that is not exact
// (zero, infinite or NaN) is to be placed by the full chain, which gives the zero's sign and the NaN the chain
// gives.

FastMatrix4 SpriteCorners::model(const FastMatrix4& transform, const Placement& p)
{
    return transform * FastMatrix4::translation(p.x + p.pivotX, p.y + p.pivotY, 0.0f) *
           FastMatrix4::translation(-p.pivotX, -p.pivotY, 0.0f) *
           FastMatrix4(p.cosAng, -p.sinAng, 0, 0, p.sinAng, p.cosAng, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) *
           FastMatrix4::translation(p.offsetX, p.offsetY, 0.0f) * FastMatrix4::scale(p.scaleX, p.scaleY, 1.0f);
}

bool SpriteCorners::applies(const FastMatrix4& transform)
{
    return std::isfinite(transform._20) && std::isfinite(transform._21);
}

} // namespace com::gEngine::display
