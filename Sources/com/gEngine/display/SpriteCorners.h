#pragma once

#include "kha/math/FastMatrix4.h"
#include "kha/math/FastVector2.h"

#include <cmath>
#include <limits>

namespace com::gEngine::display
{

// Where a sprite's render puts the corners of its frame: the corner (vx, vy) is the x and y of
//   transform * T(x + pivot) * T(-pivot) * R * T(offset) * S  applied to  (vx - pivotX, vy - pivotY, 0, 1),
// the products taken left to right in 32-bit floats, R turning by the cached cosAng and sinAng.
//
// model builds that chain as 4x4 products. A SpriteCorners computes the same corners from the terms that can be
// non-zero: only the x and y rows, with the same products and sums in the same order, the terms that multiply a
// structural 0 (or add what came from one) left out. The source file shows when that is the chain's result bit
// for bit: whenever applies holds for the transform and exact holds for the corner.
class SpriteCorners
{
public:
    // The sprite's fields the corners depend on.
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
    static kha::math::FastMatrix4 model(const kha::math::FastMatrix4& transform, const Placement& placement);
    // A corner through the full chain's model matrix.
    static kha::math::FastVector2 place(const kha::math::FastMatrix4& model, const Placement& placement, float vx,
                                        float vy)
    {
        const kha::math::FastVector4 p = model.multvec({vx - placement.pivotX, vy - placement.pivotY, 0.0f, 1.0f});
        return {p.x, p.y};
    }

    // False when the transform's z column can reach x or y: a non-finite _20 or _21.
    static bool applies(const kha::math::FastMatrix4& transform);
    // True when a corner placed by a SpriteCorners is the full chain's, bit for bit: both coordinates finite and
    // not zero (the sign of a zero can differ).
    static bool exact(const kha::math::FastVector2& corner) { return exact(corner.x) && exact(corner.y); }

    // Inline, as place: a sprite builds one for every render.
    SpriteCorners(const kha::math::FastMatrix4& t, const Placement& p)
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

    // The row of the model matrix from the row (a0, a1, _, a3) of the transform, as the source file's table has it.
    static Row row(float a0, float a1, float a3, const Placement& p)
    {
        const float placed = a0 * (p.x + p.pivotX) + a1 * (p.y + p.pivotY) + a3;
        const float unpivoted = a0 * -p.pivotX + a1 * -p.pivotY + placed;
        const float turned0 = a0 * p.cosAng + a1 * p.sinAng;
        const float turned1 = a0 * -p.sinAng + a1 * p.cosAng;
        const float offset = turned0 * p.offsetX + turned1 * p.offsetY + unpivoted;
        return {turned0 * p.scaleX, turned1 * p.scaleY, offset};
    }

    static bool exact(float value)
    {
        const float magnitude = std::fabs(value);
        return magnitude > 0.0f && magnitude <= std::numeric_limits<float>::max();
    }

    // The x row and the y row of the model matrix.
    Row x;
    Row y;
    float pivotX;
    float pivotY;
};

} // namespace com::gEngine::display
