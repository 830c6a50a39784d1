#pragma once

#include "authoring/Canvas.h"
#include "authoring/Path.h"
#include "authoring/Shape.h"

#include <vector>

namespace assets
{

// A picture as coloured filled paths drawn in order (later layers on top), in pixels. The same art turns
// into an SWF shape or is painted into a bitmap picture.
struct Layer
{
    authoring::Path path;
    authoring::Rgba color;
};
using Art = std::vector<Layer>;

authoring::Shape toShape(const Art& art);
void paint(authoring::Canvas& canvas, const Art& art, const authoring::Affine& m = {});
Art transformed(const Art& art, const authoring::Affine& m);
// Mirror image across the y axis.
Art mirrored(const Art& art);

} // namespace assets
