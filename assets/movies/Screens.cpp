// The game-over and win movies, 1280x720 from the top-left, played once; their words are glyph outlines.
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
using authoring::Timeline;
namespace pal = palette;

namespace
{

double easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Glyph outlines centred on the origin in 'fill', over a copy in 'edge' 4 px down and to the right.
void addWords(authoring::Shape& s, const authoring::Font& font, const char* text, double size, authoring::Rgba fill,
              authoring::Rgba edge)
{
    Path p = font.centred(text, size, 0, size * 0.36);
    s.fill(p.transformed({1, 0, 0, 1, 4, 4}), edge);
    s.fill(p, fill);
}

authoring::Shape words(const authoring::Font& font, const char* text, double size, authoring::Rgba fill,
                       authoring::Rgba edge)
{
    authoring::Shape s;
    addWords(s, font, text, size, fill, edge);
    return s;
}

// The words on a banner of the title picture's blue, so the gold glyphs stand out over gold art as the
// title's do.
authoring::Shape bannerWords(const authoring::Font& font, const char* text, double size)
{
    const double w = font.width(text, size) + size * 0.5;
    const double h = size * 1.05;
    authoring::Shape s;
    s.fill(roundedRect(-w / 2 - 6, -h / 2 - 6, w + 12, h + 12, size * 0.22), pal::ink);
    s.fill(roundedRect(-w / 2, -h / 2, w, h, size * 0.18), pal::titleBlue);
    addWords(s, font, text, size, pal::gold, pal::ink);
    return s;
}

} // namespace

// Game over: 60 frames. Dark red screen, "GAME OVER" slides down into place over frames 0-40, the crab's
// wreck sinks, and "SPACE / A" appears at frame 45.
authoring::Movie gameOverMovie(const authoring::Font& font)
{
    authoring::Movie movie;
    authoring::Shape back;
    back.addLinear(pal::mix(pal::gameOverRed, pal::ink, 0.5), {0, 0}, pal::gameOverRed, {0, 720});
    back.draw(Path::rect(0, 0, 1280, 720), 1);
    movie.defineShape(1, back);
    movie.defineShape(2, words(font, "GAME OVER", 150, pal::white, pal::ink));
    movie.defineShape(3, words(font, "SPACE / A", 56, pal::gold, pal::ink));
    Art wreck = crabArt(0);
    for (Layer& l : wreck)
    {
        l.color = pal::mix(l.color, {60, 50, 60, l.color.a}, 0.6);
    }
    movie.defineShape(4, toShape(wreck));
    Timeline& t = movie.main();
    for (int f = 0; f < 60; ++f)
    {
        double k = easeOut(f / 40.0);
        Matrix title = Matrix::transform(640, -120 + (330 + 120) * k, 1, 1, 0);
        Matrix crab = Matrix::transform(640, 470 + 40 * k, 2.2, 2.2, 3.14159265 * (1 - 0.02 * f));
        if (f == 0)
        {
            t.place(1, 1, Matrix::translate(0, 0));
            t.place(2, 4, crab);
            t.place(3, 2, title);
        }
        else
        {
            t.modify(2, crab);
            t.modify(3, title);
        }
        if (f == 45)
        {
            t.place(4, 3, Matrix::translate(640, 640));
        }
        t.showFrame();
    }
    return movie;
}

// Win: 90 frames on the white clear colour. A gold star expands and turns, "YOU WIN" fades in from frame 30,
// and the crab cheers in gold.
authoring::Movie winMovie(const authoring::Font& font)
{
    authoring::Movie movie;
    authoring::Shape starShape;
    starShape.fill(star(0, 0, 12, 300, 140), pal::gold.withAlpha(200));
    starShape.fill(star(0, 0, 12, 220, 110, 0.26), pal::goldDark.withAlpha(140));
    movie.defineShape(1, starShape);
    movie.defineShape(2, bannerWords(font, "YOU WIN", 170));
    movie.defineShape(3, toShape(crabArt(2)));
    Timeline& t = movie.main();
    for (int f = 0; f < 90; ++f)
    {
        double grow = easeOut(f / 40.0);
        Matrix s = Matrix::transform(640, 330, 0.05 + 1.2 * grow, 0.05 + 1.2 * grow, 0.01 * f);
        Matrix crab = Matrix::transform(640, 520 - 20 * std::fabs(std::sin(f * 0.2)), 2.5, 2.5, 0);
        if (f == 0)
        {
            t.place(1, 1, s);
        }
        else
        {
            t.modify(1, s);
        }
        if (f == 20)
        {
            t.place(3, 3, crab);
        }
        else if (f > 20)
        {
            t.modify(3, crab);
        }
        if (f >= 30)
        {
            ColorTransform fade = ColorTransform::alpha(std::min(1.0, (f - 30) / 20.0));
            Matrix at = Matrix::translate(640, 250);
            if (f == 30)
            {
                t.place(2, 2, at, {}, fade);
            }
            else
            {
                t.modify(2, std::nullopt, fade);
            }
        }
        t.showFrame();
    }
    return movie;
}

} // namespace assets
