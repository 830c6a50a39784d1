#pragma once

#include <string_view>
#include <vector>

namespace authoring
{

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// 2D affine map in pixels: (a*x + c*y + e, b*x + d*y + f).
struct Affine
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    static Affine make(double x, double y, double scaleX = 1.0, double scaleY = 1.0, double angle = 0.0);
    Point apply(Point p) const;
    Affine then(const Affine& next) const;
};

// Vector outline in pixels: closed contours of straight and quadratic segments. Every contour is closed
// implicitly (its end joins its start), as fills need.
class Path
{
public:
    struct Segment
    {
        bool curved = false;
        Point control;
        Point to;
    };
    struct Contour
    {
        Point start;
        std::vector<Segment> segments;
    };

    // SVG-like path data: M/m, L/l, H/h, V/v, Q/q, T/t, Z/z with numbers separated by spaces or commas.
    // Raises a lang::Error naming the offending position on anything else.
    static Path parse(std::string_view data);
    static Path rect(double x, double y, double w, double h);
    static Path ellipse(double cx, double cy, double rx, double ry);
    static Path polygon(const std::vector<Point>& points);
    // Smooth quadratic spline guided by the points: each point is a control point and the curve passes
    // through the midpoints between them. A closed spline loops round; an open one starts at the first and
    // ends at the last point.
    static Path smooth(const std::vector<Point>& points, bool closed = true);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point p);
    void append(const Path& other);

    Path transformed(const Affine& m) const;
    const std::vector<Contour>& contours() const;
    bool empty() const;

    struct Box
    {
        double x0, y0, x1, y1;
    };
    // Extents of the flattened outline; an empty path gives x0 > x1.
    Box bounds(int perCurve = 16) const;

    // Polylines with curves split into 'perCurve' straight steps; each closed back to its start.
    std::vector<std::vector<Point>> flatten(int perCurve = 12) const;

private:
    std::vector<Contour> mContours;
};

} // namespace authoring
