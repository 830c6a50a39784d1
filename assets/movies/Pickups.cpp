// The snail power-up and the garbage debris pieces.
#include "assets/Content.h"
#include "assets/art/Palette.h"
#include "assets/art/Shapes.h"

#include <cmath>

namespace assets
{

using authoring::Matrix;
using authoring::Path;
using authoring::Point;
using authoring::Rgba;
using authoring::Timeline;
namespace pal = palette;

namespace
{

// A spiral band of quadratic curves, the snail shell's groove.
Path spiral(double cx, double cy, double r0, double r1, double turns, double width)
{
    const double pi = std::acos(-1.0);
    // Ten samples per turn: the shell's 2.2 turns give 22 steps, so each edge gets 23 points.
    const int steps = static_cast<int>(turns * 10);
    std::vector<Point> outer;
    std::vector<Point> inner;
    for (int i = 0; i <= steps; ++i)
    {
        double t = static_cast<double>(i) / steps;
        // The band starts pointing straight up (y grows downward) and winds through turns full
        // circles, while its radius moves linearly from r0 to r1 and its width from 30% to 100% of
        // width; for the shell that is radius 3 to 17 and width 1.2 to 4.
        double a = -pi / 2 + t * turns * 2 * pi;
        double r = r0 + (r1 - r0) * t;
        double w = width * (0.3 + 0.7 * t);
        outer.push_back({cx + (r + w / 2) * std::cos(a), cy + (r + w / 2) * std::sin(a)});
        inner.push_back({cx + (r - w / 2) * std::cos(a), cy + (r - w / 2) * std::sin(a)});
    }
    // The outline runs out along the outer edge and back along the inner edge in reverse, so the
    // closed curve encloses only the band and not the centre.
    std::vector<Point> band(outer.begin(), outer.end());
    band.insert(band.end(), inner.rbegin(), inner.rend());
    return Path::smooth(band, true);
}

Art shell()
{
    // The dark radius-23 disc under the radius-21 disc leaves a 2 px rim, and the groove, reaching
    // at most 17 plus half its 4 px width, stays inside that rim.
    return {{circle(4, -6, 23), pal::snailDark},
            {circle(4, -6, 21), pal::snail},
            {spiral(4, -6, 3, 17, 2.2, 4), pal::snailDark},
            {Path::ellipse(-4, -16, 6, 3.5), pal::light(pal::snail)}};
}

Art snailBody()
{
    Path foot = blob({-34, 18, -30, 8, -14, 10, 10, 8, 26, 12, 30, 20, 0, 22});
    Path head = blob({-36, 12, -38, 0, -33, -8, -26, -6, -24, 6});
    // Foot and head each sit over a copy grown by 1.2 in the shaded skin colour, which shows as an
    // outline around them.
    Art art{{grown(foot, 1.2), pal::shade(pal::snailSkin)},
            {foot, pal::snailSkin},
            {grown(head, 1.2), pal::shade(pal::snailSkin)},
            {head, pal::snailSkin}};
    for (double dx : {-34.0, -27.0})
    {
        art.push_back(
            {Path::polygon({{dx, -5}, {dx + 2, -5}, {dx - 1, -20}, {dx - 3, -20}}), pal::shade(pal::snailSkin)});
        art.push_back({circle(dx - 2, -21, 3), pal::ink});
        art.push_back({circle(dx - 2.6, -21.8, 1), pal::white});
    }
    art.push_back({Path::parse("M -36 4 Q -32 8 -28 4 Q -32 6 -36 4 Z"), pal::ink});
    return art;
}

} // namespace

// The body layers come first and the shell's after them, so the shell covers the body where they
// overlap.
Art snailArt()
{
    Art art = snailBody();
    Art s = shell();
    art.insert(art.end(), s.begin(), s.end());
    return art;
}

// Snail: 12 frames looping, within a 40 px radius of its centre; the foot stretches and the shell rocks.
authoring::Movie caracolMovie()
{
    const double pi = std::acos(-1.0);
    authoring::Movie movie;
    movie.defineShape(1, toShape(snailBody()));
    movie.defineShape(2, toShape(shell()));
    Timeline& t = movie.main();
    for (int f = 0; f < 12; ++f)
    {
        // p makes one full cycle over the 12 frames, so frame 12 would equal frame 0; at f = 3 (p
        // = pi/2) the body is 1.05 wide and 0.96 tall.
        double p = 2 * pi * f / 12;
        Matrix body = Matrix::transform(0, 0, 1.0 + 0.05 * std::sin(p), 1.0 - 0.04 * std::sin(p));
        // The shell sways up to 2 px sideways and tilts up to 0.08 rad, and fabs makes it only
        // lift (negative y), by up to 1.5 px, twice per cycle.
        Matrix sh = Matrix::transform(2 * std::sin(p), -1.5 * std::fabs(std::sin(p)), 1, 1, 0.08 * std::sin(p));
        if (f == 0)
        {
            t.place(1, 1, body);
            t.place(2, 2, sh);
        }
        else
        {
            t.modify(1, body);
            t.modify(2, sh);
        }
        t.showFrame();
    }
    return movie;
}

namespace
{

struct JunkColors
{
    Rgba main;
    Rgba dark;
    Rgba lightC;
    Rgba accent;
};

JunkColors junkColors(bool variant)
{
    if (variant)
    {
        return {{90, 110, 80}, {56, 70, 50}, {136, 156, 116}, {190, 180, 60}};
    }
    return {pal::junk, pal::junkDark, pal::junkLight, pal::rust};
}

// Four fragments of a junk pile (a can, a tyre chunk, a bag, a plank), each centred on its own origin.
std::vector<Art> fragments(bool variant)
{
    JunkColors c = junkColors(variant);
    Path can = Path::parse("M -14 -18 L 12 -20 L 14 16 L -12 18 Z");
    Path tyre = blob({-18, -6, -10, -18, 8, -18, 18, -4, 12, 14, -6, 16, -18, 6});
    Path bag = blob({-16, 10, -18, -8, -8, -20, 2, -14, 14, -18, 18, 0, 10, 16});
    Path plank = Path::polygon({{-22, -6}, {20, -9}, {22, 2}, {-20, 6}});
    // The order can, tyre, bag, plank is the index shared with clusterAt, flyTo and the shape ids
    // 1 to 4 in garbageMovie.
    return {
        {{grown(can, 1.5), c.dark},
         {can, c.main},
         {Path::parse("M -14 -12 L 13 -14 L 13 -10 L -14 -8 Z"), c.accent},
         {Path::parse("M -13 8 L 13 6 L 13 10 L -13 12 Z"), c.accent},
         {Path::rect(-6, -15, 4, 28), c.lightC}},
        {{tyre, pal::ink},
         {blob({-8, -2, -4, -8, 4, -8, 8, -2, 4, 6, -4, 6}), c.dark},
         {Path::ellipse(-6, -10, 5, 2.5), {70, 70, 80}}},
        {{grown(bag, 1.5), c.dark}, {bag, c.lightC}, {Path::parse("M -6 -6 L 6 -10 L 4 2 Z"), c.main}},
        {{grown(plank, 1.2), c.dark},
         {plank, c.main},
         {Path::parse("M -16 -1 L 14 -3 L 14 -1 L -16 1 Z"), c.dark},
         {circle(-14, -2, 1.6), pal::metalLight},
         {circle(14, -4, 1.6), pal::metalLight}},
    };
}

// Resting offset of each fragment in the pile, indexed like fragments(); garbageArt uses it
// directly and garbageMovie starts its pieces there.
const Point clusterAt[4] = {{-16, -10}, {16, -8}, {-12, 16}, {14, 18}};

// The movie draws the pile larger than the pictures' art: about 90 px across, 45 px at the level's half size.
const double pieceScale = 1.35;

} // namespace

Art garbageArt(bool variant)
{
    Art art;
    std::vector<Art> parts = fragments(variant);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Only the offsets are applied, with no pieceScale, so this pile is smaller than the
        // movie's; the pictures scale it where they paint it.
        Art a = transformed(parts[i], authoring::Affine::make(clusterAt[i].x, clusterAt[i].y));
        art.insert(art.end(), a.begin(), a.end());
    }
    return art;
}

// Garbage: the main timeline holds the piece P (1 frame); P has idle 0-5 (wobble), start 6-15 (the four
// fragments fly apart) and loop 16-23 (they drift where they landed).
authoring::Movie garbageMovie(bool variant)
{
    const double pi = std::acos(-1.0);
    authoring::Movie movie;
    std::vector<Art> parts = fragments(variant);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        movie.defineShape(static_cast<int32_t>(1 + i), toShape(parts[i]));
    }
    static const Point flyTo[4] = {{-70, -50}, {66, -44}, {-58, 60}, {72, 52}};
    Timeline piece;
    for (int f = 0; f < 24; ++f)
    {
        if (f == 0)
        {
            piece.label("idle");
        }
        else if (f == 6)
        {
            piece.label("start");
        }
        else if (f == 16)
        {
            piece.label("loop");
        }
        for (int i = 0; i < 4; ++i)
        {
            Point at = clusterAt[i];
            double angle = 0;
            if (f < 6)
            {
                // Idle: each fragment rocks by up to 0.06 rad with a 6-frame period, its phase
                // offset by i so they do not move in step.
                angle = 0.06 * std::sin(2 * pi * f / 6 + i);
            }
            else if (f < 16)
            {
                // k runs from 0.1 at f = 6 to 1.0 at f = 15, and e = 1 - (1 - k)^2 eases out from
                // 0.19 to 1, so each fragment reaches flyTo on the last start frame, having turned
                // 2.5 rad, one way for even i and the other for odd.
                double k = (f - 5) / 10.0;
                double e = 1 - (1 - k) * (1 - k);
                at = {at.x + (flyTo[i].x - at.x) * e, at.y + (flyTo[i].y - at.y) * e};
                angle = (i % 2 == 0 ? 1 : -1) * 2.5 * e;
            }
            else
            {
                // Loop: each fragment circles 3 px around its landing point once every 8 frames,
                // so frame 24 would repeat frame 16, keeping its 2.5 rad turn plus a 0.1 rad sway.
                double p = 2 * pi * (f - 16) / 8;
                at = {flyTo[i].x + 3 * std::cos(p + i), flyTo[i].y + 3 * std::sin(p + i)};
                angle = (i % 2 == 0 ? 1 : -1) * 2.5 + 0.1 * std::sin(p);
            }
            // Position and size are both multiplied by pieceScale, so the pile grows about the
            // sprite origin; the can's rest offset (-16, -10) becomes (-21.6, -13.5).
            Matrix m = Matrix::transform(at.x * pieceScale, at.y * pieceScale, pieceScale, pieceScale, angle);
            if (f == 0)
            {
                piece.place(1 + i, 1 + i, m);
            }
            else
            {
                piece.modify(1 + i, m);
            }
        }
        piece.showFrame();
    }
    movie.defineSprite(10, piece);
    movie.main().place(1, 10, Matrix::translate(0, 0), "piece").showFrame();
    return movie;
}

} // namespace assets
