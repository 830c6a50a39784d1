/*
 * Builds the paths the art sources use: circles, rounded rectangles, stars, smooth blobs and
 * outlines grown from another path.
 */
#include "assets/art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets
{

using authoring::Affine;
using authoring::Path;
using authoring::Point;

Path grown(const Path& path, double px)
{
    auto [x0, y0, x1, y1] = path.bounds(4);
    double cx = (x0 + x1) / 2;
    double cy = (y0 + y1) / 2;
    // Scales about the box centre so each box edge moves out by px: a path 20 px wide grown by 2
    // gets sx = 24 / 20 = 1.2. The 1e-9 floor keeps a flat path from dividing by zero.
    double sx = (x1 - x0 + 2 * px) / std::max(x1 - x0, 1e-9);
    double sy = (y1 - y0 + 2 * px) / std::max(y1 - y0, 1e-9);
    return path.transformed({sx, 0, 0, sy, cx - sx * cx, cy - sy * cy});
}

Path circle(double cx, double cy, double r)
{
    return Path::ellipse(cx, cy, r, r);
}

Path roundedRect(double x, double y, double w, double h, double r)
{
    Path p;
    p.moveTo({x + r, y});
    p.lineTo({x + w - r, y});
    p.quadTo({x + w, y}, {x + w, y + r});
    p.lineTo({x + w, y + h - r});
    p.quadTo({x + w, y + h}, {x + w - r, y + h});
    p.lineTo({x + r, y + h});
    p.quadTo({x, y + h}, {x, y + h - r});
    p.lineTo({x, y + r});
    p.quadTo({x, y}, {x + r, y});
    return p;
}

Path star(double cx, double cy, int points, double outer, double inner, double angle)
{
    const double pi = std::acos(-1.0);
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i)
    {
        // Makes 2 * points vertices pi / points apart, alternating outer and inner radius; the
        // -pi/2 start puts the first tip straight up in y-down coordinates.
        double a = angle - pi / 2 + i * pi / points;
        double r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Path::polygon(pts);
}

Path blob(const std::vector<double>& xy)
{
    std::vector<Point> pts;
    // Reads x, y pairs; a trailing unpaired value is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
    {
        pts.push_back({xy[i], xy[i + 1]});
    }
    return Path::smooth(pts);
}

} // namespace assets
