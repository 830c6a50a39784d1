/*
 * Builds pixel outlines made of contours of straight and quadratic segments, from SVG-like path
 * text, from helpers (rect, ellipse, polygon, smooth spline) or from direct moveTo, lineTo and
 * quadTo calls, and supplies the affine maps applied to them. Every builder funnels into those
 * three append calls, which need a move before any segment. Paths can be remapped point by point
 * with transformed. flatten turns curves into closed polylines, which bounds then scans.
 */
#include "authoring/Path.h"

#include "lang/Error.h"
#include "lang/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace authoring
{

// Scales first, then rotates by angle radians, then translates: with angle 0 and scales 2 and 3,
// the point (1,1) goes to (2+x, 3+y).
Affine Affine::make(double x, double y, double scaleX, double scaleY, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    return {scaleX * c, scaleX * s, -scaleY * s, scaleY * c, x, y};
}

Point Affine::apply(Point p) const
{
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
}

// Composes so that this map runs first and n second, so the result's apply(p) equals
// n.apply(apply(p)).
Affine Affine::then(const Affine& n) const
{
    return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
            n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

namespace
{

// Single-pass parser in which mPos is the only cursor; fail reports it as the offset, so errors
// point at the first character that did not fit.
class PathParser
{
public:
    explicit PathParser(std::string_view text) : mText(text) {}

    Path run()
    {
        Path path;
        // The command stays set, so numbers without a new letter repeat it: "L 1 2 3 4" draws two
        // lines.
        char command = 0;
        Point pen;
        // Start of the current contour, where Z returns the pen.
        Point start;
        // Control point of the previous Q or T, which a following T reflects through the pen.
        Point lastControl;
        bool lastWasQuad = false;
        while (skipSpace())
        {
            char c = mText[mPos];
            if (std::isalpha(static_cast<unsigned char>(c)))
            {
                command = c;
                ++mPos;
                if (command == 'Z' || command == 'z')
                {
                    // Z only moves the pen; no closing segment is needed because every contour is
                    // closed implicitly.
                    pen = start;
                    lastWasQuad = false;
                    continue;
                }
            }
            else if (command == 0)
            {
                fail("a command letter");
            }
            // Lower-case letters take coordinates relative to the pen; for upper-case ones base is
            // the origin.
            bool rel = std::islower(static_cast<unsigned char>(command)) != 0;
            Point base = rel ? pen : Point{};
            switch (std::toupper(static_cast<unsigned char>(command)))
            {
            case 'M':
                pen = pointAfter(base);
                start = pen;
                path.moveTo(pen);
                // Extra pairs after a move are lines, so "M 0 0 10 0" moves, then draws a line to
                // (10,0); for m they are relative lines.
                command = rel ? 'l' : 'L';
                lastWasQuad = false;
                break;
            case 'L':
                pen = pointAfter(base);
                path.lineTo(pen);
                lastWasQuad = false;
                break;
            case 'H':
                // H and V replace one coordinate and keep the other from the pen.
                pen.x = number() + (rel ? pen.x : 0.0);
                path.lineTo(pen);
                lastWasQuad = false;
                break;
            case 'V':
                pen.y = number() + (rel ? pen.y : 0.0);
                path.lineTo(pen);
                lastWasQuad = false;
                break;
            case 'Q':
                lastControl = pointAfter(base);
                // Control and end are both relative to the pen before this segment, because base
                // was taken before either was read.
                pen = pointAfter(base);
                path.quadTo(lastControl, pen);
                lastWasQuad = true;
                break;
            case 'T':
                // T mirrors the previous control through the pen: pen (10,0) and control (5,5)
                // give (15,-5). After anything but Q or T, the control falls on the pen, which
                // gives a straight run.
                lastControl = lastWasQuad ? Point{2 * pen.x - lastControl.x, 2 * pen.y - lastControl.y} : pen;
                pen = pointAfter(base);
                path.quadTo(lastControl, pen);
                lastWasQuad = true;
                break;
            default:
                fail("one of M L H V Q T Z");
            }
        }
        return path;
    }

private:
    // Commas count as spaces, so "1,2" and "1 2" parse the same. The method returns false only at
    // the end of the text.
    bool skipSpace()
    {
        while (mPos < mText.size() && (std::isspace(static_cast<unsigned char>(mText[mPos])) || mText[mPos] == ','))
        {
            ++mPos;
        }
        return mPos < mText.size();
    }

    double number()
    {
        if (!skipSpace())
        {
            fail("a number");
        }
        // strtod needs a terminated string, so up to 32 characters are copied from the cursor. An
        // empty parse and non-finite values are rejected.
        std::string rest(mText.substr(mPos, 32));
        char* end = nullptr;
        double v = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str() || !std::isfinite(v))
        {
            fail("a number");
        }
        // Advances by the characters strtod consumed from the copy, which match the text at the
        // cursor.
        mPos += static_cast<size_t>(end - rest.c_str());
        return v;
    }

    Point pointAfter(Point base)
    {
        double x = number();
        double y = number();
        return {base.x + x, base.y + y};
    }

    [[noreturn]] void fail(const char* expected)
    {
        throw lang::Error(lang::cat("path data: expected ", expected, " at offset ", mPos));
    }

    std::string_view mText;
    size_t mPos = 0;
};

} // namespace

Path Path::parse(std::string_view data)
{
    return PathParser(data).run();
}

Path Path::rect(double x, double y, double w, double h)
{
    // Four corner points; the closing edge back to (x, y) is implicit.
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path Path::ellipse(double cx, double cy, double rx, double ry)
{
    // Eight quadratic arcs; the control point sits on the tangent intersection (1/cos(pi/8) out).
    constexpr int32_t n = 8;
    const double pi = std::acos(-1.0);
    const double k = 1.0 / std::cos(pi / n);
    Path p;
    p.moveTo({cx + rx, cy});
    for (int32_t i = 1; i <= n; ++i)
    {
        // Arc i spans angles (i-1)*pi/4 to i*pi/4, and its control sits at the middle angle, pi/8
        // for i = 1, pushed out by k.
        double mid = (i - 0.5) * 2 * pi / n;
        double end = i * 2 * pi / n;
        // The last arc ends on the exact start point, not on a computed cos/sin value, so rounding
        // leaves no gap.
        Point to = i == n ? Point{cx + rx, cy} : Point{cx + rx * std::cos(end), cy + ry * std::sin(end)};
        p.quadTo({cx + rx * k * std::cos(mid), cy + ry * k * std::sin(mid)}, to);
    }
    return p;
}

Path Path::polygon(const std::vector<Point>& points)
{
    Path p;
    // An empty list gives a path with no contours, not a contour with no segments.
    if (points.empty())
    {
        return p;
    }
    p.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
    {
        p.lineTo(points[i]);
    }
    return p;
}

Path Path::smooth(const std::vector<Point>& points, bool closed)
{
    Path p;
    const size_t n = points.size();
    // Fewer than three points have nothing to smooth, so they become a plain polygon.
    if (n < 3)
    {
        return polygon(points);
    }
    auto mid = [&](size_t i)
    {
        const Point& a = points[i % n];
        const Point& b = points[(i + 1) % n];
        return Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    if (closed)
    {
        // For points p0 p1 p2, the path moves to mid(p0,p1). Curves controlled by p1, p2 and p0
        // then end at mid(p1,p2), mid(p2,p0) and back at mid(p0,p1); the modulo wraps the indices.
        p.moveTo(mid(0));
        for (size_t i = 1; i <= n; ++i)
        {
            p.quadTo(points[i % n], mid(i));
        }
        return p;
    }
    p.moveTo(points[0]);
    for (size_t i = 1; i + 1 < n; ++i)
    {
        // The last curve ends on the final point itself. Four points give a curve from p0 to
        // mid(p1,p2), then one from there to p3.
        p.quadTo(points[i], i + 2 == n ? points[n - 1] : mid(i));
    }
    return p;
}

void Path::moveTo(Point p)
{
    // Each move starts a new contour, so a path can hold several.
    mContours.push_back({p, {}});
}

void Path::lineTo(Point p)
{
    // Segments always go into the last contour, and only a move creates one.
    if (mContours.empty())
    {
        throw lang::Error("path: line before the first move");
    }
    mContours.back().segments.push_back({false, {}, p});
}

void Path::quadTo(Point control, Point p)
{
    if (mContours.empty())
    {
        throw lang::Error("path: curve before the first move");
    }
    mContours.back().segments.push_back({true, control, p});
}

void Path::append(const Path& other)
{
    // The other path's contours follow this path's own, in their order.
    mContours.insert(mContours.end(), other.mContours.begin(), other.mContours.end());
}

Path Path::transformed(const Affine& m) const
{
    Path out;
    for (const Contour& c : mContours)
    {
        // Control points are mapped too, which keeps quadratic curves exact under an affine map;
        // straight segments carry theirs along unused.
        Contour t{m.apply(c.start), {}};
        for (const Segment& s : c.segments)
        {
            t.segments.push_back({s.curved, m.apply(s.control), m.apply(s.to)});
        }
        out.mContours.push_back(std::move(t));
    }
    return out;
}

const std::vector<Path::Contour>& Path::contours() const
{
    return mContours;
}

bool Path::empty() const
{
    return mContours.empty();
}

Path::Box Path::bounds(int perCurve) const
{
    // The box starts inverted so the first point sets every edge; with no contours it stays
    // inverted.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const auto& poly : flatten(perCurve))
    {
        for (const Point& p : poly)
        {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.y1 = std::max(b.y1, p.y);
        }
    }
    return b;
}

std::vector<std::vector<Point>> Path::flatten(int perCurve) const
{
    std::vector<std::vector<Point>> out;
    for (const Contour& c : mContours)
    {
        std::vector<Point> poly{c.start};
        Point pen = c.start;
        for (const Segment& s : c.segments)
        {
            if (s.curved)
            {
                // Samples the quadratic from the pen at t = 1/perCurve up to 1, so each curve adds
                // perCurve points and ends exactly on its end point. With perCurve 2, the first
                // sample is at t = 0.5: a quarter of the pen plus half the control plus a quarter
                // of the end.
                for (int i = 1; i <= perCurve; ++i)
                {
                    double t = static_cast<double>(i) / perCurve;
                    double u = 1.0 - t;
                    poly.push_back({u * u * pen.x + 2 * u * t * s.control.x + t * t * s.to.x,
                                    u * u * pen.y + 2 * u * t * s.control.y + t * t * s.to.y});
                }
            }
            else
            {
                poly.push_back(s.to);
            }
            pen = s.to;
        }
        // Repeats the start to close the polyline, even when the last segment already ended there.
        poly.push_back(c.start);
        out.push_back(std::move(poly));
    }
    return out;
}

} // namespace authoring
