// The crab: main timeline -> body clip (labels for the turn animations) -> ten body parts, each with one
// frame per skin; the head carries the two jets, whose flame grows, flickers and dies.
//
// Everything is drawn around the crab centre. The physics circle has a 41 px radius and the jets push at
// (-36, 0) and (+36, 0) px, so the nozzles sit there (8 px lower, under the shell's rim).
#include "assets/Content.h"
#include "assets/art/Palette.h"
#include "assets/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assets
{

using authoring::Matrix;
using authoring::Path;
using authoring::Rgba;
using authoring::Timeline;
namespace pal = palette;

namespace
{

// Layers back to front: two metal brackets, an outline grown 1.6 px in a doubly darkened skin, the
// shell, a darker lower band, a light highlight and three darker spots.
Art shellArt(Rgba c)
{
    Path shell =
        blob({-28, 4, -31, -6, -22, -18, -10, -22, 0, -23, 10, -22, 22, -18, 31, -6, 28, 4, 18, 15, 0, 18, -18, 15});
    Art art;
    for (double side : {-1.0, 1.0})
    {
        // The brackets span x -34 to -24 and 24 to 34, next to the jet nozzles at x = ±36.
        art.push_back({Path::rect(side < 0 ? -34 : 24, 4, 10, 6), pal::metal});
    }
    art.push_back({grown(shell, 1.6), pal::shade(pal::shade(c))});
    art.push_back({shell, c});
    art.push_back({blob({-24, 2, -14, 9, 0, 12, 14, 9, 24, 2, 14, 14, 0, 17, -14, 14}), pal::shade(c)});
    art.push_back({Path::ellipse(-10, -11, 9, 4.5), pal::light(c)});
    art.push_back({circle(9, -13, 2.2), pal::shade(c)});
    art.push_back({circle(15, -7, 1.6), pal::shade(c)});
    art.push_back({circle(4, -5, 1.5), pal::shade(c)});
    return art;
}

Art faceArt(Rgba c)
{
    Art art;
    for (double s : {-1.0, 1.0})
    {
        art.push_back({Path::polygon({{s * 5, -14}, {s * 9, -14}, {s * 10, -30}, {s * 6, -30}}), pal::shade(c)});
    }
    for (double s : {-1.0, 1.0})
    {
        // Each eye is an ink ring 1 px wide around the white, then a pupil and a highlight; s = -1
        // and 1 give the left and right eye.
        art.push_back({circle(s * 8, -32, 6.4), pal::ink});
        art.push_back({circle(s * 8, -32, 5.4), pal::eyeWhite});
        art.push_back({circle(s * 7.2 + 0.6, -31.2, 2.4), pal::ink});
        art.push_back({circle(s * 7.2 - 0.2, -32.4, 0.9), pal::white});
    }
    art.push_back({Path::parse("M -7 0 Q 0 9 7 0 Q 0 4.5 -7 0 Z"), pal::ink});
    return art;
}

Art armArt(Rgba c)
{
    Path arm = blob({2, 1, -2, 2, -7, -8, -6, -12, -3, -11, 2, -3});
    return {{grown(arm, 1.2), pal::shade(pal::shade(c))}, {arm, pal::shade(c)}};
}

Art clawArt(Rgba c)
{
    Path claw =
        blob({0, 3, -7, 0, -8, -8, -6, -15, -2, -20, -1.5, -13, 0, -10, 1.5, -13, 3.5, -18, 7, -13, 7, -5, 5, 1});
    return {
        {grown(claw, 1.4), pal::shade(pal::shade(c))}, {claw, c}, {Path::ellipse(-3.5, -7, 2.5, 3.5), pal::light(c)}};
}

Art legArt(Rgba c)
{
    Path leg = Path::polygon({{1.5, -1.5}, {-7, 2.5}, {-11, 16}, {-12.5, 15.5}, {-10.5, 5}, {-1.5, 2.5}});
    return {{grown(leg, 1.0), pal::shade(pal::shade(c))}, {leg, pal::shade(c)}};
}

Art nozzleArt()
{
    return {{Path::rect(-5, -8, 10, 4), pal::metalLight},
            {Path::rect(-4, -5, 8, 9), pal::metal},
            {Path::rect(-5, 4, 10, 3), pal::metalLight},
            {Path::rect(-2.5, -4, 1.6, 7), pal::light(pal::metal)}};
}

// Base of the flame at the origin, pointing down (local +y), 22 px long at scale 1.
Art flameArt()
{
    // The outer flame, slightly see-through at alpha 235, is drawn first and the brighter core on
    // top of it.
    return {{Path::smooth({{-5, 0}, {-5.5, 8}, {0, 24}, {5.5, 8}, {5, 0}}), pal::flameOuter.withAlpha(235)},
            {Path::smooth({{-2.5, 0}, {-2.5, 6}, {0, 14}, {2.5, 6}, {2.5, 0}}), pal::flameInner}};
}

struct Part
{
    const char* name;
    // Sprite ID of the part's own clip.
    int32_t symbol;
    // Depth in the body clip and the order crabArt stacks parts in; depth 20 marks the head, which
    // carries the jets.
    int32_t depth;
    double x;
    double y;
    double angle;
    // First of three consecutive shape IDs, one per skin; two parts may share them.
    int32_t firstShape;
    std::function<Art(Rgba)> art;
    // The art is mirrored across the y axis before its shapes are defined.
    bool mirror;
    int side; // -1 left, 1 right, 0 centre
    // 0 for the outer leg pair, 1 for the inner, -1 for anything that isn't a leg, which makes
    // partMatrix use the arm and claw motion instead.
    int legIndex;
};

const std::vector<Part>& parts()
{
    // pata2 reuses shapes 19-21 from pata1 and pata4 reuses 22-24 from pata3, because their art
    // and mirroring match. Legs sit at the bottom (depths 1-4), arms above them, then head and
    // face, and the claws on top (22-23).
    static const std::vector<Part> list = {
        {"head", 101, 20, 0, 0, 0, 1, shellArt, false, 0, -1},
        {"cara", 102, 21, 0, 0, 0, 4, faceArt, false, 0, -1},
        {"brazo1", 103, 10, -14, -5, 0, 7, armArt, false, -1, -1},
        {"brazo2", 104, 11, 14, -5, 0, 10, armArt, true, 1, -1},
        {"pinza1", 105, 22, -20, -17, -0.4, 13, clawArt, false, -1, -1},
        {"pinza2", 106, 23, 20, -17, 0.4, 16, clawArt, true, 1, -1},
        {"pata1", 107, 1, -20, 7, -0.1, 19, legArt, false, -1, 0},
        {"pata2", 108, 2, -11, 12, 0.25, 19, legArt, false, -1, 1},
        {"pata3", 109, 3, 11, 12, -0.25, 22, legArt, true, 1, 1},
        {"pata4", 110, 4, 20, 7, 0.1, 22, legArt, true, 1, 0},
    };
    return list;
}

Art partArt(const Part& p, int skin)
{
    // skin indexes pal::skins, so only 0, 1 and 2 are valid.
    Art art = p.art(pal::skins[skin]);
    return p.mirror ? mirrored(art) : art;
}

// Body clip frames: idle 0-7, woosh_izq 8-13, loop_izq 14-21, end_izq 22-27, then the same to the right.
struct Pose
{
    double lean = 0;  // radians, clockwise positive
    double bob = 0;   // px, down positive
    double phase = 0; // radians, drives claws and legs
    double swing = 0; // 0 to 1, how far the limbs trail
};

// The idle frames make one full bob cycle over 8 frames. Later frames form two 20-frame runs, left
// (frames 8-27, dir 1) and right (28-47, dir -1), each with 6 ramp-up, 8 loop and 6 ramp-down
// frames. Frame 10: f = 2, swing = sin(3/6 * pi/2) ≈ 0.71, lean ≈ 0.32 * 0.71 ≈ 0.23 rad.
Pose pose(int frame)
{
    const double pi = std::acos(-1.0);
    Pose p;
    if (frame < 8)
    {
        p.phase = 2 * pi * frame / 8;
        p.bob = 1.2 * std::sin(p.phase);
        return p;
    }
    int f = (frame - 8) % 20;
    double dir = frame < 28 ? 1.0 : -1.0;
    if (f < 6)
    {
        // Starts at sin(pi/12) ≈ 0.26 on f = 0 and reaches 1 on the last woosh frame, f = 5.
        p.swing = std::sin((f + 1) / 6.0 * pi / 2);
    }
    else if (f < 14)
    {
        p.swing = 1.0;
        p.phase = 2 * pi * (f - 6) / 8;
    }
    else
    {
        // Falls from 5/6 at f = 14 to 0 at f = 19.
        p.swing = 1.0 - (f - 13) / 6.0;
    }
    // The small wobble applies only in the loop frames; in woosh and end frames phase stays 0.
    p.lean = dir * (0.32 * p.swing + (f >= 6 && f < 14 ? 0.04 * std::sin(p.phase) : 0.0));
    return p;
}

// Each part gets its own extra turn delta. Its rest position (x, y + bob) is then rotated about
// the crab centre by the lean, and the lean is added to its angle, so the whole crab tilts as one.
// Idle frame 2 (phase pi/2, bob 1.2) puts brazo1 at (-14, -3.8), turned by -0.15 rad.
Matrix partMatrix(const Part& part, const Pose& pose)
{
    double delta = 0;
    // Only side parts bob, and legs reset bob to 0 below, so in practice just the arms and claws
    // bob.
    double bob = part.side == 0 ? 0.0 : pose.bob;
    if (part.legIndex >= 0)
    {
        double paddle = 0.12 + 0.25 * pose.swing;
        // Legs are offset by 1.7 rad per leg index plus 1 rad on the right, so they don't paddle
        // in step. The paddle grows from 0.12 to 0.37 rad with swing, and the trailing term turns
        // them against the lean.
        delta = paddle * std::sin(pose.phase + part.legIndex * 1.7 + (part.side > 0 ? 1.0 : 0.0));
        delta -= 0.3 * pose.swing * (pose.lean > 0 ? 1 : -1);
        bob = 0;
    }
    else if (part.side != 0)
    {
        // Arms and claws sway in opposite directions on the two sides and trail by up to 0.35 rad
        // against the lean at full swing.
        delta = part.side * 0.15 * std::sin(pose.phase) - 0.35 * pose.swing * (pose.lean > 0 ? 1 : -1);
    }
    double c = std::cos(pose.lean);
    double s = std::sin(pose.lean);
    double x = part.x * c - (part.y + bob) * s;
    double y = part.x * s + (part.y + bob) * c;
    return Matrix::transform(x, y, 1, 1, part.angle + delta + pose.lean);
}

// A body part symbol: frame k shows skin k at depth 1. The head's frame 0 also places both jets, which
// then stay through every skin frame.
Timeline partTimeline(const Part& part)
{
    Timeline t;
    for (int32_t skin = 0; skin < 3; ++skin)
    {
        t.place(1, part.firstShape + skin, Matrix::translate(0, 0));
        // Only the head (side 0, depth 20) gets jets. They are placed once, in its first frame, at
        // (-36, 8) and (36, 8) with instance names jetL and jetR.
        if (skin == 0 && part.side == 0 && part.depth == 20)
        {
            t.place(10, 100, Matrix::translate(-36, 8), "jetL");
            t.place(11, 100, Matrix::translate(36, 8), "jetR");
        }
        t.showFrame();
    }
    return t;
}

// Jet: idle 0-3 (pilot flame), start 4-7 (grows), loop 8-13 (flicker), end 14-17 (dies down).
Timeline jetTimeline()
{
    // Per-frame x and y scales for the flame shape; the nozzle at depth 1 never changes after
    // frame 0.
    static const double lengths[18] = {0.16, 0.2,  0.15, 0.19, 0.35, 0.6,  0.85, 1.0, 0.92,
                                       1.08, 0.96, 1.12, 0.9,  1.04, 0.75, 0.5,  0.3, 0.16};
    static const double widths[18] = {0.5,  0.55, 0.5,  0.55, 0.7, 0.85, 1.0,  1.05, 1.0,
                                      0.94, 1.06, 0.96, 1.04, 1.0, 0.9,  0.75, 0.6,  0.5};
    static const char* labels[4] = {"idle", "start", "loop", "end"};
    static const int starts[4] = {0, 4, 8, 14};
    Timeline t;
    for (int f = 0; f < 18; ++f)
    {
        for (int l = 0; l < 4; ++l)
        {
            // A label is attached at the frame where its run starts, before that frame is shown.
            if (starts[l] == f)
            {
                t.label(labels[l]);
            }
        }
        // The flame base sits 6 px below the nozzle origin, just past the nozzle's lowest rect,
        // which ends at y 7; the shape is then scaled by this frame's width and length.
        Matrix flame = Matrix::transform(0, 6, widths[f], lengths[f]);
        if (f == 0)
        {
            t.place(1, 31, Matrix::translate(0, 0));
            t.place(2, 32, flame);
        }
        else
        {
            t.modify(2, flame);
        }
        t.showFrame();
    }
    return t;
}

Timeline bodyTimeline()
{
    static const char* labels[] = {"idle", "woosh_izq", "loop_izq", "end_izq", "woosh_der", "loop_der", "end_der"};
    static const int starts[] = {0, 8, 14, 22, 28, 34, 42};
    Timeline t;
    for (int f = 0; f < 48; ++f)
    {
        for (int l = 0; l < 7; ++l)
        {
            if (starts[l] == f)
            {
                t.label(labels[l]);
            }
        }
        Pose p = pose(f);
        for (const Part& part : parts())
        {
            // Frame 0 places every part once with its instance name, and centre parts start
            // untransformed. From frame 1 on, every part, head and face included, is only moved by
            // partMatrix.
            if (f == 0)
            {
                t.place(part.depth, part.symbol, part.side == 0 ? Matrix::translate(0, 0) : partMatrix(part, p),
                        part.name);
            }
            else
            {
                t.modify(part.depth, partMatrix(part, p));
            }
        }
        t.showFrame();
    }
    return t;
}

} // namespace

authoring::Movie cangreMovie()
{
    authoring::Movie movie;
    movie.setCompressed(true);
    for (const Part& part : parts())
    {
        // Skips 108 and 110, which reuse the shapes of 107 and 109, so each shape ID is defined
        // once.
        if (part.symbol == 101 || part.symbol == 102 || part.symbol == 103 || part.symbol == 104 ||
            part.symbol == 105 || part.symbol == 106 || part.symbol == 107 || part.symbol == 109)
        {
            for (int skin = 0; skin < 3; ++skin)
            {
                movie.defineShape(part.firstShape + skin, toShape(partArt(part, skin)));
            }
        }
    }
    // Shapes and the jet sprite are defined before the part sprites that place them, and those
    // before body clip 120. The one-frame main timeline then puts the body at depth 1 as "crab".
    movie.defineShape(31, toShape(nozzleArt()));
    movie.defineShape(32, toShape(flameArt()));
    movie.defineSprite(100, jetTimeline());
    for (const Part& part : parts())
    {
        movie.defineSprite(part.symbol, partTimeline(part));
    }
    movie.defineSprite(120, bodyTimeline());
    movie.main().place(1, 120, Matrix::translate(0, 0), "crab").showFrame();
    return movie;
}

Art crabArt(int skin)
{
    Art art;
    std::vector<const Part*> byDepth;
    for (const Part& part : parts())
    {
        byDepth.push_back(&part);
    }
    // Parts go in the body clip's depth order: legs, arms, head, face, claws.
    std::sort(byDepth.begin(), byDepth.end(), [](const Part* a, const Part* b) { return a->depth < b->depth; });
    for (const Part* part : byDepth)
    {
        if (part->depth == 20)
        {
            for (double side : {-1.0, 1.0})
            {
                // Pilot-sized flames, with the same 0.5 and 0.16 scales as the jet's frame 0, go
                // in behind the shell. y 14 is the jet's y of 8 plus the flame's 6 px offset.
                Art flame = transformed(flameArt(), authoring::Affine::make(side * 36, 14, 0.5, 0.16));
                art.insert(art.end(), flame.begin(), flame.end());
            }
        }
        // Each part is drawn at its rest placement, with no pose applied.
        Art a = transformed(partArt(*part, skin), authoring::Affine::make(part->x, part->y, 1, 1, part->angle));
        art.insert(art.end(), a.begin(), a.end());
        if (part->depth == 20)
        {
            for (double side : {-1.0, 1.0})
            {
                // The nozzles are added after the head, so they sit in front of the shell, as the
                // jets do in the head clip.
                Art n = transformed(nozzleArt(), authoring::Affine::make(side * 36, 8));
                art.insert(art.end(), n.begin(), n.end());
            }
        }
    }
    return art;
}

} // namespace assets
