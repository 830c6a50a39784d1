// The five bitmap pictures, painted from vector art at generation time.
#include "assets/Content.h"
#include "assets/art/Palette.h"
#include "assets/art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets
{

using authoring::Affine;
using authoring::Canvas;
using authoring::Path;
using authoring::Point;
using authoring::Rgba;
using authoring::Synth;
namespace pal = palette;

namespace
{

const double pi = std::acos(-1.0);

// Paints a shape three times, one tile width apart, so the picture wraps around seamlessly.
void paintWrapped(Canvas& c, const Path& p, Rgba color)
{
    // Painting at offsets of minus one, zero and plus one canvas width makes any part that runs
    // past one side appear at the other, as long as it overhangs by less than a width.
    for (double dx : {-1.0, 0.0, 1.0})
    {
        c.fill(p, color, Affine::make(dx * c.width(), 0));
    }
}

// A periodic ridge line over the tile width: the sum of sines with whole numbers of cycles.
double ridge(double x, double width, std::initializer_list<std::pair<int, double>> waves, double phase)
{
    double y = 0;
    for (auto [cycles, amp] : waves)
    {
        // Whole cycle counts, with phase also multiplied by cycles, make ridge(0) equal
        // ridge(width); {3, 40} over 2840 px is a 40 px swell about every 947 px.
        y += amp * std::sin(2 * pi * cycles * x / width + phase * cycles);
    }
    return y;
}

void bubbles(Canvas& c, Synth& rnd, int count, double y0, double y1, bool wrapped)
{
    // Each bubble takes three draws from rnd, for x, y and radius, so the count and order of these
    // calls shift every later value from the same generator.
    for (int i = 0; i < count; ++i)
    {
        double x = rnd.random() * c.width();
        double y = y0 + rnd.random() * (y1 - y0);
        double r = 2 + rnd.random() * 7;
        Path ring = circle(x, y, r);
        Path shine = circle(x - r * 0.35, y - r * 0.35, r * 0.3);
        if (wrapped)
        {
            paintWrapped(c, ring, {200, 235, 255, 70});
            paintWrapped(c, shine, {255, 255, 255, 150});
        }
        else
        {
            c.fill(ring, {200, 235, 255, 70});
            c.fill(shine, {255, 255, 255, 150});
        }
    }
}

void text(Canvas& c, const authoring::Font& font, const char* s, double size, double cx, double baseline, Rgba fill,
          double shadow = 3)
{
    Path p = font.centred(s, size, cx, baseline);
    // The shadow is the same outline in translucent black, offset down and right by shadow pixels
    // and painted first so the fill covers it.
    c.fill(p, {0, 0, 0, 120}, Affine::make(shadow, shadow));
    c.fill(p, fill);
}

void textLeft(Canvas& c, const authoring::Font& font, const char* s, double size, double x, double baseline, Rgba fill)
{
    Path p = font.outline(s, size, x, baseline);
    c.fill(p, {0, 0, 0, 110}, Affine::make(2, 2));
    c.fill(p, fill);
}

// A sea backdrop for the full-screen pictures: base colour deepening downwards, soft light rays, sand.
Canvas seaScreen(Rgba base)
{
    // Rows run from a lighter tint of base at the top to a shaded one at the bottom, under six
    // faint rays that lean left as they go down, then a dune whose top stays within 22 px of row
    // 650.
    Canvas c(1280, 720);
    c.verticalGradient(0, pal::light(base), 720, pal::shade(base));
    for (int i = 0; i < 6; ++i)
    {
        double x = 80 + i * 230;
        c.fill(Path::polygon({{x, 0}, {x + 70, 0}, {x - 120, 720}, {x - 260, 720}}), {255, 255, 255, 18});
    }
    std::vector<Point> dune{{0, 720}};
    for (int x = 0; x <= 1280; x += 40)
    {
        dune.push_back({static_cast<double>(x), 650 + 14 * std::sin(x * 0.01) + 8 * std::sin(x * 0.027)});
    }
    dune.push_back({1280, 720});
    c.fill(Path::polygon(dune), pal::mix(pal::sand, base, 0.2));
    return c;
}

} // namespace

// Background: 2840x864, wraps left to right. Rows 0-15 are the plain rock of the ceiling band; rows 700-719
// are the sea floor band; rows 720-863 lie below the screen.
Canvas backgroundPicture()
{
    const int32_t w = 2840;
    Canvas c(w, 864);
    c.verticalGradient(20, pal::seaTop, 700, pal::seaDeep);
    // One generator feeds the seaweed heights, the bubbles and the sand specks in that order, so
    // changing an earlier loop moves everything drawn after it.
    Synth rnd(44100, 7);
    for (int i = 0; i < 14; ++i)
    {
        double x = i * (w / 14.0) + 40;
        paintWrapped(c, Path::polygon({{x, 20}, {x + 60 + 30 * (i % 3), 20}, {x - 140, 700}, {x - 260, 700}}),
                     {255, 255, 255, 14});
    }
    // Far rocks, then nearer rocks, both periodic over the tile width.
    for (int layer = 0; layer < 2; ++layer)
    {
        std::vector<Point> far{{0, 720}};
        for (int x = 0; x <= w; x += 20)
        {
            // The first layer sits higher at 560 and is tinted toward the sea; the second, at 620,
            // is plain rock painted over it, with phase 1.3 shifting its crests.
            double base = layer == 0 ? 560 : 620;
            double h = ridge(x, w, {{3, 40}, {7, 22}, {17, 9}}, layer * 1.3);
            far.push_back({static_cast<double>(x), base + h});
        }
        far.push_back({static_cast<double>(w), 720});
        c.fill(Path::polygon(far), layer == 0 ? pal::mix(pal::rock, pal::seaMid, 0.5) : pal::rock);
    }
    // Seaweed strands swaying from the floor.
    for (int i = 0; i < 26; ++i)
    {
        double x = (i + 0.5) * w / 26.0 + 30 * std::sin(i * 2.1);
        double hgt = 90 + 70 * rnd.random();
        std::vector<Point> pts;
        for (int k = 0; k <= 6; ++k)
        {
            double t = k / 6.0;
            // Up one edge and back down the other: the edges are 12 px apart at the root (t = 0)
            // and 2 px at the tip, both following the same sway, so each strand tapers as it rises
            // from row 705.
            pts.push_back({x + 10 * std::sin(t * 3 + i) + (1 - t) * 5, 705 - t * hgt});
        }
        for (int k = 6; k >= 0; --k)
        {
            double t = k / 6.0;
            pts.push_back({x + 10 * std::sin(t * 3 + i) - (1 - t) * 5 - 2, 705 - t * hgt});
        }
        paintWrapped(c, Path::smooth(pts), i % 3 == 0 ? pal::moss : pal::mix(pal::moss, pal::seaDeep, 0.4));
    }
    bubbles(c, rnd, 60, 60, 640, true);
    // Sea floor band where the lower wall is, and the sand below the screen.
    std::vector<Point> floor{{0, 864}};
    for (int x = 0; x <= w; x += 20)
    {
        // The floor's top edge stays within 4 px of row 700 and uses whole cycles, so the sand
        // band tiles like the rest.
        floor.push_back({static_cast<double>(x), 700 + ridge(x, w, {{20, 2.5}, {45, 1.5}}, 0.0)});
    }
    floor.push_back({static_cast<double>(w), 864});
    c.fill(Path::polygon(floor), pal::sand);
    for (int i = 0; i < 90; ++i)
    {
        double x = rnd.random() * w;
        paintWrapped(c, Path::ellipse(x, 712 + rnd.random() * 140, 3 + 4 * rnd.random(), 1.5 + rnd.random()),
                     pal::sandDark);
    }
    // Ceiling: dark rock hanging from the top edge.
    std::vector<Point> ceiling{{0, 0}};
    for (int x = 0; x <= w; x += 20)
    {
        ceiling.push_back({static_cast<double>(x), 24 + ridge(x, w, {{10, 5}, {31, 3}}, 0.5)});
    }
    ceiling.push_back({static_cast<double>(w), 0});
    c.fill(Path::polygon(ceiling), pal::rock);
    return c;
}

Canvas titlePicture(const authoring::Font& font)
{
    Canvas c = seaScreen(pal::titleBlue);
    Synth rnd(44100, 11);
    // These bubbles are not wrapped, since the full-screen pictures do not tile.
    bubbles(c, rnd, 40, 40, 640, false);
    text(c, font, "ZORVELANTIS", 124, 640, 190, pal::gold, 5);
    text(c, font, "the jet-powered crab", 40, 640, 250, pal::eyeWhite);
    paint(c, crabArt(0), Affine::make(640, 430, 3.2, 3.2, -0.08));
    paint(c, snailArt(), Affine::make(1010, 470, 1.6, 1.6));
    paint(c, garbageArt(false), Affine::make(270, 500, 1.2, 1.2, 0.3));
    text(c, font, "PRESS SPACE / (A)", 54, 640, 640, pal::white);
    return c;
}

Canvas tutorialPicture(const authoring::Font& font)
{
    Canvas c = seaScreen(pal::tutoGreen);
    text(c, font, "HOW TO PLAY", 80, 640, 120, pal::gold, 4);
    struct Line
    {
        const char* text;
        int icon;
    };
    const Line lines[] = {
        {"Left arrow, RB or RT: fire the left jet", 0},
        {"A key, LB or LT: fire the right jet", 0},
        {"Catch 3 snails to win", 1},
        {"Flee the oil slick behind you", 2},
        {"Ram garbage fast to break it", 3},
    };
    // Rows step 82 px from baseline 215, so the five lines sit at 215, 297, 379, 461 and 543, with
    // icons at x 250 just above each baseline and text from x 320.
    double y = 215;
    for (const Line& l : lines)
    {
        // Icon 0 is the crab, 1 the snail, 2 an oil puddle drawn in place, and any other value the
        // garbage pile.
        switch (l.icon)
        {
        case 0:
            paint(c, crabArt(0), Affine::make(250, y - 14, 0.8, 0.8));
            break;
        case 1:
            paint(c, snailArt(), Affine::make(250, y - 12, 0.75, 0.75));
            break;
        case 2:
            c.fill(blob({220, y - 30, 262, y - 36, 276, y - 10, 258, y + 8, 222, y + 4}), pal::oil);
            c.fill(Path::ellipse(246, y - 22, 12, 4), pal::oilSheen);
            break;
        default:
            paint(c, garbageArt(false), Affine::make(250, y - 14, 0.6, 0.6));
            break;
        }
        textLeft(c, font, l.text, 42, 320, y, pal::eyeWhite);
        y += 82;
    }
    text(c, font, "PRESS SPACE / (A)", 54, 640, 660, pal::white);
    return c;
}

// A hue wheel on a transparent ground: hue by angle, saturation by radius.
Canvas colorWheelPicture()
{
    Canvas c(360, 270);
    const double r = 120;
    for (int32_t y = 0; y < 270; ++y)
    {
        for (int32_t x = 0; x < 360; ++x)
        {
            double dx = x + 0.5 - 180;
            double dy = y + 0.5 - 135;
            double d = std::hypot(dx, dy);
            // cover gives the disc an anti-aliased edge: 1 up to radius 119.5, 0 from 120.5, and
            // 0.5 exactly at 120.
            double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            if (cover <= 0)
            {
                continue;
            }
            // Adding pi to atan2 gives 0 to 2 pi, scaled so h runs over six hue sectors from 0 to
            // 6.
            double h = (std::atan2(dy, dx) + pi) / (2 * pi) * 6;
            double s = d / r;
            auto channel = [&](double offset)
            {
                // A channel is 1 over two sectors, ramps over one on each side and is 0 over the
                // rest, then is blended toward white by 1 - s; straight right of centre h is 3, so
                // red (k 2) gets v 1 while green (k 0) and blue (k 4) get 0, giving pure red at
                // the rim.
                double k = std::fmod(h + offset, 6.0);
                double v = std::clamp(std::min(k, 4 - k), 0.0, 1.0);
                return static_cast<uint8_t>(std::lround(255 * (1 - s + s * v)));
            };
            c.set(x, y, {channel(5), channel(3), channel(1), static_cast<uint8_t>(std::lround(255 * cover))});
        }
    }
    return c;
}

Canvas kodePicture(const authoring::Font& font)
{
    Canvas c(280, 280);
    c.fill(blob({20, 20, 260, 20, 260, 260, 20, 260}), pal::ink);
    c.fill(circle(140, 140, 100), pal::titleBlue);
    text(c, font, "K", 170, 140, 200, pal::gold, 4);
    return c;
}

} // namespace assets
