#pragma once

#include "authoring/Path.h"

#include <vector>

// Small geometric helpers shared by the art sources.
namespace assets
{

// The path grown by 'px' pixels around the centre of its bounding box (an outline layer drawn behind).
authoring::Path grown(const authoring::Path& path, double px);
authoring::Path circle(double cx, double cy, double r);
// A rectangle whose corners are rounded with radius r by quadratic curves.
authoring::Path roundedRect(double x, double y, double w, double h, double r);
// A star with 'points' tips between the radii, first tip straight up.
authoring::Path star(double cx, double cy, int points, double outer, double inner, double angle = 0.0);
// Smooth closed blob through points given as flat x, y pairs.
authoring::Path blob(const std::vector<double>& xy);

} // namespace assets
