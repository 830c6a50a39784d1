/*
 * Each helper walks the layers in order, so stacking is kept: toShape adds one fill per layer,
 * paint fills each layer through m, transformed maps every path and keeps the colours, and
 * mirrored negates x.
 */
#include "assets/art/Art.h"

namespace assets
{

authoring::Shape toShape(const Art& art)
{
    authoring::Shape shape;
    for (const Layer& l : art)
    {
        shape.fill(l.path, l.color);
    }
    return shape;
}

void paint(authoring::Canvas& canvas, const Art& art, const authoring::Affine& m)
{
    for (const Layer& l : art)
    {
        canvas.fill(l.path, l.color, m);
    }
}

Art transformed(const Art& art, const authoring::Affine& m)
{
    Art out;
    for (const Layer& l : art)
    {
        out.push_back({l.path.transformed(m), l.color});
    }
    return out;
}

Art mirrored(const Art& art)
{
    return transformed(art, {-1.0, 0.0, 0.0, 1.0, 0.0, 0.0});
}

} // namespace assets
