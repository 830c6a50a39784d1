#pragma once

#include "com/gEngine/DrawArea.h"
#include "lang/Array.h"

#include <memory>

namespace com::gEngine
{

// One frame of an animation: textured quads of four corners each. Loaded images store the corners
// top-left, bottom-left, top-right, bottom-right; either way corners 1 and 2 are the ends of one diagonal,
// so the painters' triangles 0-1-2 and 1-2-3 cover the quad. Reads past the end of an array give 0.
class Frame
{
public:
    // x then y of every corner, eight values a quad, in the animation's pixels, y downwards.
    lang::Array<float> vertexs;
    // u then v of the same corners; (0, 0) is the texture's top-left.
    lang::Array<float> UVs;
    // Optional corner opacities; the sprite gives the first four to the corners of every quad.
    lang::Array<float> alphas;
    // Optional colour transform per quad: multipliers red, green, blue, alpha, then the four offsets.
    lang::Array<float> colortTransform;
    // The frame's bounds; unset in a new frame.
    std::shared_ptr<DrawArea> drawArea;
    bool canInterpolate = false;

    // Deep copy: new arrays and new bounds.
    std::shared_ptr<Frame> clone() const;
    int32_t quadCount() const { return vertexs.length() / 8; }

    // Appends every value of source at the end of target.
    static void copyData(const lang::Array<float>& source, lang::Array<float>& target);
};

} // namespace com::gEngine
