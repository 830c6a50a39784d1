#pragma once

#include "kha/math/FastMatrix4.h"
#include "kha/math/FastVector2.h"
#include "kha/math/FastVector4.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace com::gEngine::display
{

// Where a sprite's render puts the corners of its frame: the corner (vx, vy) is the x and y of
//   transform * T(x + pivot) * T(-pivot) * R * T(offset) * S  applied to  (vx - pivotX, vy - pivotY, 0, 1),
// the products taken left to right in 32-bit floats, R turning by the cached cosAng and sinAng.
//
// model builds that chain as 4x4 products. A SpriteCorners computes the same corners from the terms that can be
// non-zero: only the x and y rows, with the same products and sums in the same order. That is the chain's result
// bit for bit for the corners that exact accepts, under a transform that applies accepts:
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
// left out a zero; a2 alone never reaches the corner, and applies checks it. A corner that exact refuses (zero,
// infinite or NaN) is placed by the full chain, which gives the zero's sign and the NaN that the chain gives.
//
// The placement is read from anything with a sprite's fields x, y, pivotX, pivotY, cosAng, sinAng, offsetX,
// offsetY, scaleX and scaleY: a BasicSprite, or a Placement.
class SpriteCorners
{
public:
    struct Placement
    {
        float x = 0.0f;
        float y = 0.0f;
        float pivotX = 0.0f;
        float pivotY = 0.0f;
        float cosAng = 1.0f;
        float sinAng = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };

    // The model matrix as the full chain of 4x4 products.
    template <class Placed>
    static kha::math::FastMatrix4 model(const kha::math::FastMatrix4& transform, const Placed& p)
    {
        using kha::math::FastMatrix4;
        return transform * FastMatrix4::translation(p.x + p.pivotX, p.y + p.pivotY, 0.0f) *
               FastMatrix4::translation(-p.pivotX, -p.pivotY, 0.0f) *
               FastMatrix4(p.cosAng, -p.sinAng, 0, 0, p.sinAng, p.cosAng, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) *
               FastMatrix4::translation(p.offsetX, p.offsetY, 0.0f) * FastMatrix4::scale(p.scaleX, p.scaleY, 1.0f);
    }

    // A corner through the full chain's model matrix.
    template <class Placed>
    static kha::math::FastVector2 place(const kha::math::FastMatrix4& model, const Placed& p, float vx, float vy)
    {
        const kha::math::FastVector4 corner = model.multvec({vx - p.pivotX, vy - p.pivotY, 0.0f, 1.0f});
        return {corner.x, corner.y};
    }

    // False when the transform's z column can reach x or y: a non-finite _20 or _21.
    static bool applies(const kha::math::FastMatrix4& transform)
    {
        return std::isfinite(transform._20) && std::isfinite(transform._21);
    }

    // True when the corners placed by a SpriteCorners are the full chain's, bit for bit, given the product of all
    // their coordinates: it is finite and not zero when each coordinate is (the sign of a zero can differ). A product
    // that underflows or overflows refuses corners that were exact, which only sends them the long way.
    static bool exact(float product)
    {
        // The magnitude's bits lie strictly between those of +0 and of +inf; tested without branches.
        constexpr uint32_t kMagnitude = 0x7fffffffu;
        constexpr uint32_t kInfinityBits = 0x7f800000u;
        return (std::bit_cast<uint32_t>(product) & kMagnitude) - 1u < kInfinityBits - 1u;
    }

    // Everything inline: a sprite builds one in every render.
    template <class Placed>
    SpriteCorners(const kha::math::FastMatrix4& t, const Placed& p)
        : x(row(t._00, t._10, t._30, p)), y(row(t._01, t._11, t._31, p)), pivotX(p.pivotX), pivotY(p.pivotY)
    {
    }

    kha::math::FastVector2 place(float vx, float vy) const
    {
        const float qx = vx - pivotX;
        const float qy = vy - pivotY;
        return {x.scaled0 * qx + x.scaled1 * qy + x.translation, y.scaled0 * qx + y.scaled1 * qy + y.translation};
    }

private:
    // A row of the model matrix: (scaled0, scaled1, 0, translation).
    struct Row
    {
        float scaled0;
        float scaled1;
        float translation;
    };

    // The row of the model matrix from the row (a0, a1, _, a3) of the transform, as the table above has it.
    template <class Placed> static Row row(float a0, float a1, float a3, const Placed& p)
    {
        const float placed = a0 * (p.x + p.pivotX) + a1 * (p.y + p.pivotY) + a3;
        const float unpivoted = a0 * -p.pivotX + a1 * -p.pivotY + placed;
        const float turned0 = a0 * p.cosAng + a1 * p.sinAng;
        const float turned1 = a0 * -p.sinAng + a1 * p.cosAng;
        const float offset = turned0 * p.offsetX + turned1 * p.offsetY + unpivoted;
        return {turned0 * p.scaleX, turned1 * p.scaleY, offset};
    }

    Row x;
    Row y;
    float pivotX;
    float pivotY;
};

} // namespace com::gEngine::display
