// Short effect movies: the crab's death burst, the win flash, and the oil slick that chases the crab.
#include "assets/Content.h"
#include "assets/art/Palette.h"
#include "assets/art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets
{

using authoring::ColorTransform;
using authoring::Matrix;
using authoring::Path;
using authoring::Point;
using authoring::Timeline;
namespace pal = palette;

// Death: 20 frames. A white-hot star bursts and fades while red shell pieces fly apart; what stays is a
// small grey wreck, unrotated and centred on where the crab died.
authoring::Movie deathMovie()
{
    const double pi = std::acos(-1.0);
    authoring::Movie movie;
    movie.defineShape(1, toShape({{star(0, 0, 10, 60, 26), pal::flameOuter},
                                  {star(0, 0, 10, 40, 18, 0.3), pal::flameInner},
                                  {circle(0, 0, 12), pal::white}}));
    Path wreck = blob({-15, 6, -13, -4, -6, -9, 2, -7, 9, -10, 15, -2, 13, 7, 2, 9});
    movie.defineShape(2, toShape({{grown(wreck, 1.5), pal::ink},
                                  {wreck, {104, 100, 108}},
                                  {Path::parse("M -8 -2 L -2 1 L -6 5 Z"), {70, 66, 76}},
                                  {Path::parse("M 4 -5 L 10 -1 L 6 3 Z"), {70, 66, 76}},
                                  {circle(-3, -3, 2.2), pal::eyeWhite},
                                  {circle(5, -4, 2.2), pal::eyeWhite}}));
    movie.defineShape(3, toShape({{Path::polygon({{-5, -3}, {4, -5}, {6, 3}, {-3, 5}}), pal::skins[0]}}));
    Timeline& t = movie.main();
    const int pieces = 6;
    for (int f = 0; f < 20; ++f)
    {
        double k = f / 19.0;
        double burst = 0.3 + 1.9 * std::sqrt(k);
        double alpha = std::max(0.0, 1.0 - f / 14.0);
        if (f == 0)
        {
            t.place(1, 2, Matrix::transform(0, 0, 0.2, 0.2));
        }
        else
        {
            t.modify(1, Matrix::transform(0, 0, std::min(1.0, 0.2 + f / 8.0), std::min(1.0, 0.2 + f / 8.0)));
        }
        for (int i = 0; i < pieces; ++i)
        {
            double a = 2 * pi * (i + 0.3) / pieces;
            double r = 8 + 70 * std::sqrt(k);
            Matrix m = Matrix::transform(r * std::cos(a), r * std::sin(a), 1, 1, a + 4 * k);
            ColorTransform fade = ColorTransform::alpha(alpha);
            if (f == 0)
            {
                t.place(10 + i, 3, m, {}, fade);
            }
            else
            {
                t.modify(10 + i, m, fade);
            }
        }
        Matrix bm = Matrix::transform(0, 0, burst, burst, 0.2 * k);
        if (f == 0)
        {
            t.place(20, 1, bm, {}, ColorTransform::alpha(alpha));
        }
        else
        {
            t.modify(20, bm, ColorTransform::alpha(alpha));
        }
        t.showFrame();
    }
    return movie;
}

// Win flash: 30 frames of a full-screen white sheet whose alpha rises to 1 at frame 20.
authoring::Movie flashMovie()
{
    authoring::Movie movie;
    authoring::Shape sheet;
    sheet.fill(Path::rect(0, 0, 1280, 720), pal::white);
    movie.defineShape(1, sheet);
    Timeline& t = movie.main();
    for (int f = 0; f < 30; ++f)
    {
        ColorTransform cx;
        cx.mult =
            std::array<int32_t, 4>{256, 256, 256, static_cast<int32_t>(std::lround(256.0 * std::min(1.0, f / 20.0)))};
        if (f == 0)
        {
            t.place(1, 1, Matrix::translate(0, 0), {}, cx);
        }
        else
        {
            t.modify(1, std::nullopt, cx);
        }
        t.showFrame();
    }
    return movie;
}

namespace
{

// The slick's front edge: a wave that never passes x = +100.
Path oilBody(int variant)
{
    const double pi = std::acos(-1.0);
    std::vector<Point> pts{{-2200, -40}, {-2200, -40}};
    for (int i = 0; i <= 40; ++i)
    {
        double y = -40 + i * 20.0;
        double wave = std::sin(y * 2 * pi / 240 + variant * pi / 2) * 0.6 + std::sin(y * 2 * pi / 95 + variant) * 0.4;
        pts.push_back({82 + 16 * wave, y});
    }
    pts.push_back({-2200, 760});
    pts.push_back({-2200, 760});
    // Doubled far corners keep the spline square there; the front is a smooth curve inside the wave.
    return Path::smooth(pts);
}

} // namespace

// Oil: 8 frames looping. A dark, opaque slick from x = -2200 to a wavy front at x <= 100 over y 0..720
// (with some margin above and below for the camera shake), oily sheen streaks and bubbles at its front.
authoring::Movie oilMovie()
{
    const double pi = std::acos(-1.0);
    authoring::Movie movie;
    for (int v = 0; v < 4; ++v)
    {
        movie.defineShape(1 + v, toShape({{oilBody(v), pal::oil}}));
    }
    authoring::Shape sheen;
    for (int i = 0; i < 7; ++i)
    {
        double y = 40 + i * 100 + 20 * std::sin(i * 1.7);
        double x = 90 * std::sin(i * 2.3) - 40;
        double len = 1.0 + 0.5 * std::sin(i * 3.1);
        sheen.fill(blob({x - 200 * len, y, x - 90 * len, y - 10, x, y + 4, x - 100 * len, y + 12}), pal::oilSheen);
        sheen.fill(blob({x - 620, y + 50, x - 480, y + 42, x - 380, y + 56, x - 500, y + 62}),
                   pal::mix(pal::oilSheen, pal::oil, 0.4));
    }
    movie.defineShape(5, sheen);
    authoring::Shape bubbles;
    for (int i = 0; i < 9; ++i)
    {
        double y = 30 + i * 80;
        bubbles.fill(circle(40 + 20 * std::sin(i * 1.3), y, 6 + (i % 3) * 2), pal::oilSheen);
    }
    movie.defineShape(6, bubbles);
    Timeline& t = movie.main();
    for (int f = 0; f < 8; ++f)
    {
        t.place(1, 1 + f % 4, Matrix::translate(0, 0));
        Matrix sheenAt = Matrix::transform(0, 8 * std::sin(2 * pi * f / 8), 1, 1);
        Matrix bubblesAt = Matrix::transform(0, -10.0 * f, 1, 1);
        if (f == 0)
        {
            t.place(2, 5, sheenAt);
            t.place(3, 6, bubblesAt);
        }
        else
        {
            t.modify(2, sheenAt);
            t.modify(3, bubblesAt);
        }
        t.showFrame();
    }
    return movie;
}

} // namespace assets
