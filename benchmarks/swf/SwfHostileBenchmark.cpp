// Imports hostile movies of at most 64 KiB, each in a fresh process of its own, and prints for each its size,
// whether it imported or was refused (and why), the import's milliseconds and the process's peak memory (its
// program's own 10 MiB or so included). Every one must import or be refused within 1 s and 256 MiB. The import keeps
// every shape's mesh (no shape callback, as the bake does), the settings are the level's (optimize 2.0, scale 0.1). The
// bake movies are uploaded and baked on a headless GPU (SDL's offscreen driver), the context's own memory included.
//
// The clip movies (cycles of placements, long chains of clips, clips that double at each level, clips that hold many
// children) are played instead: loaded through SwfLoader as the game loads a movie, their main timeline and every
// symbol made as clips, stepped through 300 frames and drawn on the headless GPU; time and peak memory are those of
// the whole, from the load on, with the milliseconds of one frame's update and draw. Then every clip's area and that
// of its last child are measured 300 times, and timed apart; then the area of every child of each clip in turn,
// as the game measures the markers of a pattern, after an update, 10 times. The clips that hold many children choose
// their depths in order, crowding the home slots of one fixed hash (the rebuild's of a depth, or the draw's of a
// symbol and depth), or spread over every depth.
//
// The click movies are played as the clip movies are, with the mouse over 2,000 or 10,000 buttons that the main
// timeline places over one another, each with a click callback that changes nothing: after 10 frames, the
// milliseconds of a frame without a release, then of a release over them all, which runs every callback, and a frame,
// each averaged over 10 frames.
//
// Usage: bench_swf_hostile [part of a name]   (only the movies whose name holds it)
//        bench_swf_hostile --write <folder>     (writes the movies there as seeds for the fuzzer, all but the larger
//                                                clips that hold many children)
//        bench_swf_hostile --save <name> <file>  (writes the movie of that name there, to be played in the game)
//        bench_swf_hostile --import < movie     (imports one movie, as each fresh process does; --bake bakes it,
//                                                --play plays it, --click clicks it)

#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/SwfUploader.h"
#include "extraSwf/display/Button.h"
#include "extraSwf/display/Sprite.h"
#include "extraSwf/swfDecoder/ClipExpansion.h"
#include "extraSwf/swfDecoder/SwfImporter.h"
#include "kha/Assets.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"
#include "swf/ChosenDepths.h"
#include "swf/SwfBytes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using extraSwf::swfDecoder::ClipExpansion;
using swftest::BitWriter;
using swftest::Bytes;
using swftest::concat;

struct Edge
{
    bool curved;
    int32_t dx0, dy0, dx1, dy1;
};

// A DefineShape3 of one solid fill and one line, both active along the edges from the origin.
Bytes edgeShape(int32_t id, const std::vector<Edge>& edges)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    swftest::rect(w, -200000, 200000, -200000, 200000);
    w.u8(1).u8(0x00).raw({200, 10, 20, 255});
    w.u8(1).u16(40).raw({0, 0, 0, 255});
    w.ub(1, 4).ub(1, 4);
    w.ub(0, 1).ub(0x0B, 5).ub(2, 5).sb(0, 2).sb(0, 2).ub(1, 1).ub(1, 1); // move to 0, 0; fill 0 = 1; line = 1
    for (const Edge& e : edges)
    {
        const int bits = std::max(swftest::sbits({e.dx0, e.dy0, e.dx1, e.dy1}), 2);
        if (e.curved)
        {
            w.ub(1, 1).ub(0, 1).ub(static_cast<uint32_t>(bits - 2), 4);
            w.sb(e.dx0, bits).sb(e.dy0, bits).sb(e.dx1, bits).sb(e.dy1, bits);
        }
        else
        {
            w.ub(1, 1).ub(1, 1).ub(static_cast<uint32_t>(bits - 2), 4).ub(1, 1).sb(e.dx0, bits).sb(e.dy0, bits);
        }
    }
    w.ub(0, 1).ub(0, 5);
    return swftest::tag(32, w.bytes(), true);
}

void append(Bytes& out, const Bytes& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

Bytes repeated(const Bytes& part, int32_t times)
{
    Bytes out;
    for (int32_t i = 0; i < times; ++i)
    {
        append(out, part);
    }
    return out;
}

// The longest curves: each flattens to the most points a curve may have.
std::vector<Edge> longCurves(int32_t count)
{
    std::vector<Edge> edges;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t sign = i % 2 == 0 ? 1 : -1;
        edges.push_back({true, 60000 * sign, 1000, 60000 * sign, 1000});
    }
    return edges;
}

// Arcs of equal height in a row, up and back down: the worst case of a split at the first farthest point.
std::vector<Edge> zigzagArcs(int32_t count)
{
    std::vector<Edge> edges;
    for (int32_t i = 0; i < count; ++i)
    {
        edges.push_back({true, 1000, 2000, 1000, -2000});
    }
    return edges;
}

// A closed star whose every edge crosses most of the others.
std::vector<Edge> crossingStar(int32_t points)
{
    std::vector<Edge> edges;
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 1; i <= points; ++i)
    {
        const double a = M_PI * (points / 2 - 1) * 2.0 * i / points;
        const auto nx = static_cast<int32_t>(std::lround(30000.0 * (1.0 - std::cos(a))));
        const auto ny = static_cast<int32_t>(std::lround(-30000.0 * std::sin(a)));
        edges.push_back({false, nx - x, ny - y, 0, 0});
        x = nx;
        y = ny;
    }
    return edges;
}

// A record of a shape of one fill: an edge, or a style change that moves the pen and selects fill 0 or no fill,
// which ends the run in progress.
struct Step
{
    enum Kind
    {
        Straight,
        Curved,
        Restyle
    };
    Kind kind;
    int32_t a, b, c = 0, d = 0;
    bool filled = true;
};

Bytes stepShape(int32_t id, const std::vector<Step>& steps)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    swftest::rect(w, -200000, 200000, -200000, 200000);
    w.u8(1).u8(0x00).raw({200, 10, 20, 255});
    w.u8(0);
    w.ub(1, 4).ub(0, 4);
    for (const Step& s : steps)
    {
        const int bits = std::max(swftest::sbits({s.a, s.b, s.c, s.d}), 2);
        if (s.kind == Step::Restyle)
        {
            const int moveBits = std::max(swftest::sbits({s.a, s.b}), 1);
            w.ub(0, 1).ub(0x03, 5).ub(static_cast<uint32_t>(moveBits), 5).sb(s.a, moveBits).sb(s.b, moveBits);
            w.ub(s.filled ? 1 : 0, 1);
        }
        else if (s.kind == Step::Curved)
        {
            w.ub(1, 1)
                .ub(0, 1)
                .ub(static_cast<uint32_t>(bits - 2), 4)
                .sb(s.a, bits)
                .sb(s.b, bits)
                .sb(s.c, bits)
                .sb(s.d, bits);
        }
        else
        {
            w.ub(1, 1).ub(1, 1).ub(static_cast<uint32_t>(bits - 2), 4).ub(1, 1).sb(s.a, bits).sb(s.b, bits);
        }
    }
    w.ub(0, 1).ub(0, 5);
    return swftest::tag(32, w.bytes(), true);
}

// Runs of one edge each, every one starting where the one before ends: joined into one contour.
std::vector<Step> chainedRuns(int32_t count)
{
    std::vector<Step> steps;
    for (int32_t i = 0; i < count; ++i)
    {
        steps.push_back({Step::Restyle, 20 * i, 20 * (i % 2)});
        steps.push_back({Step::Straight, 20, i % 2 == 0 ? 20 : -20});
    }
    return steps;
}

// Runs of one edge each that meet no other run.
std::vector<Step> separateRuns(int32_t count)
{
    std::vector<Step> steps;
    for (int32_t i = 0; i < count; ++i)
    {
        steps.push_back({Step::Restyle, 40 * (i % 2000), 40 * (i / 2000)});
        steps.push_back({Step::Straight, 20, 20});
    }
    return steps;
}

// Long edges back and forth, each turn one step further along: across (in x) or down (in y).
void appendZigzag(std::vector<Step>& steps, int32_t turns, int32_t length, int32_t step, bool across)
{
    for (int32_t i = 0; i < turns; ++i)
    {
        const int32_t run = i % 2 == 0 ? length : -length;
        steps.push_back(across ? Step{Step::Straight, run, 0} : Step{Step::Straight, 0, run});
        steps.push_back(across ? Step{Step::Straight, 0, step} : Step{Step::Straight, step, 0});
    }
}

// One contour of long edges back and forth: the tessellator relabels it at every turn.
std::vector<Step> meander(int32_t turns)
{
    std::vector<Step> steps = {{Step::Restyle, 0, 0}};
    appendZigzag(steps, turns, 60000, 10, true);
    return steps;
}

// The longest curves, walked with no fill selected.
std::vector<Step> unstyledCurves(int32_t count)
{
    std::vector<Step> steps = {{Step::Restyle, 0, 0, 0, 0, false}};
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t sign = i % 2 == 0 ? 1 : -1;
        steps.push_back({Step::Curved, 60000 * sign, 1000, 60000 * sign, 1000});
    }
    return steps;
}

// Lines across and down, each set one zigzag contour, that cross lines times lines.
std::vector<Step> crossingGrid(int32_t lines)
{
    std::vector<Step> steps = {{Step::Restyle, 0, 0}};
    appendZigzag(steps, lines, 40000, 100, true);
    steps.push_back({Step::Restyle, 50, -100});
    appendZigzag(steps, lines, 40000, 100, false);
    return steps;
}

enum class Run
{
    Import,
    // Uploaded and baked on a headless GPU, as a baking loader does.
    Bake,
    // Loaded as the game loads a movie, every symbol made as a clip, played and drawn on a headless GPU.
    Play,
    // Loaded and played as Play, its main timeline alone, the mouse over every button it places.
    Click,
};

// The option of the fresh process that runs a movie, by Run.
const std::string kRunOptions[] = {"--import", "--bake", "--play", "--click"};

struct Hostile
{
    std::string name;
    Bytes file;
    Run run = Run::Import;
    // Written as a seed for the fuzzer, which imports and does not play.
    bool seed = true;
};

// The bytes of part, times times over.
Bytes pattern(const Bytes& part, std::size_t times)
{
    Bytes out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
    {
        append(out, part);
    }
    return out;
}

// A DefineShape3 head: id, bounds, the fill and line style arrays as given, then the style bits (none).
Bytes shapeHead(int32_t id, const Bytes& styles)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id));
    swftest::rect(w, 0, 2000, 0, 2000);
    w.raw(styles);
    w.u8(0x00);
    return w.bytes();
}

// A shape of style-change records that change nothing: 6 bits each, 4 in every 3 bytes.
Bytes noOpRecordsShape(std::size_t bytes)
{
    const Bytes styles = {1, 0x00, 200, 10, 20, 255, 0};
    return swftest::tag(32, concat({shapeHead(1, styles), pattern({0x08, 0x20, 0x82}, bytes / 3), {0x00}}), true);
}

// A shape of count (at most 65,535) solid fill styles, or line styles, and no edges.
Bytes manyStylesShape(int32_t id, bool lines, uint16_t count)
{
    const Bytes counted = {0xFF, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    const Bytes styles = lines ? concat({{0}, counted, pattern({40, 0, 0, 0, 0, 255}, count)})
                               : concat({counted, pattern({0x00, 0, 0, 0, 255}, count), {0}});
    return swftest::tag(32, concat({shapeHead(id, styles), {0x00}}), true);
}

// A modify (PlaceObject2 with the move flag and a matrix) at depth.
Bytes modify(int32_t depth)
{
    return swftest::placeObject2(depth, std::nullopt, swftest::Matrix{std::nullopt, std::nullopt, depth % 7, 3});
}

// DefineButton2 of records, each showing shape 1 at depth 1 in all four states.
Bytes bigButton(std::size_t records)
{
    BitWriter w;
    w.u16(2).u8(0).u16(0);
    w.raw(pattern({0x0F, 1, 0, 1, 0, 0x00, 0x00}, records));
    w.u8(0);
    return swftest::tag(34, w.bytes(), true);
}

// A fill of a star of points alternately on two circles: nothing of it simplifies away.
std::vector<Edge> starOutline(int32_t points)
{
    std::vector<Edge> edges;
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 1; i <= points; ++i)
    {
        const double a = 2.0 * M_PI * i / points;
        const double r = i % 2 == 0 ? 20000.0 : 18000.0;
        const auto nx = static_cast<int32_t>(std::lround(r * std::cos(a) - 20000.0));
        const auto ny = static_cast<int32_t>(std::lround(r * std::sin(a)));
        edges.push_back({false, nx - x, ny - y, 0, 0});
        x = nx;
        y = ny;
    }
    return edges;
}

// Character (shape 1 unless given) placed at depths 1 to instances.
Bytes placements(int32_t instances, int32_t character = 1)
{
    Bytes out;
    for (int32_t depth = 1; depth <= instances; ++depth)
    {
        append(out, swftest::placeObject2(depth, character, std::nullopt));
    }
    return out;
}

// Shape 1 placed at depths 1 to instances, then frames show-frames: a bake makes frames × instances copies.
Bytes bakedInstances(int32_t points, int32_t instances, int32_t frames)
{
    return concat({edgeShape(1, starOutline(points)), placements(instances), repeated(swftest::showFrame(), frames)});
}

// A DefineShape3 whose first group selects each of its fill styles and line styles in turn, so that the maps
// from style index to path hold them all, then starts the given number of style groups, each with no styles.
Bytes styleGroupsShape(int32_t styles, int32_t groups)
{
    BitWriter w;
    w.u16(1);
    swftest::rect(w, 0, 2000, 0, 2000);
    const Bytes count = {0xFF, static_cast<uint8_t>(styles), static_cast<uint8_t>(styles >> 8)};
    w.raw(count).raw(pattern({0x00, 200, 10, 20, 255}, styles));
    w.raw(count).raw(pattern({20, 0, 0, 0, 0, 255}, styles));
    const int32_t bits = swftest::sbits(styles) - 1;
    w.ub(static_cast<uint32_t>(bits), 4).ub(static_cast<uint32_t>(bits), 4);
    for (int32_t index = 1; index <= styles; ++index)
    {
        w.ub(0, 1).ub(0x0A, 5).ub(static_cast<uint32_t>(index), bits).ub(static_cast<uint32_t>(index), bits);
    }
    // New styles, none of either kind, no fill or line bits.
    w.ub(0, 1).ub(0x10, 5);
    w.raw(pattern({0, 0, 0x00, 0x40}, static_cast<std::size_t>(groups - 1)));
    w.raw({0, 0, 0x00}).ub(0, 1).ub(0, 5);
    return swftest::tag(32, w.bytes(), true);
}

// The bake's walk over every piece of every instance, and the style maps reset at every style group.
void addPieceMovies(std::vector<Hostile>& movies)
{
    using namespace swftest;
    for (bool compressed : {true, false})
    {
        const Bytes pieces = defineEmptyPiecesShape(1, compressed ? 60000 : 7000);
        movies.push_back({compressed ? "a bake of 60,000 empty pieces x 16 x 1,000 (c)"
                                     : "a bake of 7,000 empty pieces x 16 x 1,000 (u)",
                          movie(concat({pieces, placements(16), repeated(showFrame(), 1000)}), compressed), Run::Bake});
        const Bytes styleGroups = compressed ? styleGroupsShape(10000, 250000) : styleGroupsShape(2000, 8000);
        movies.push_back(
            {compressed ? "2 x 10,000 styles, then 250,000 groups (c)" : "2 x 2,000 styles, then 8,000 groups (u)",
             movie(styleGroups, compressed)});
    }
}

// The import's memory and the work that copies and moves it, compressed (c) or not (u).
void addMemoryMovies(std::vector<Hostile>& movies)
{
    using namespace swftest;
    const std::string longName(1 << 20, 'n');
    const std::string name(50000, 'n');
    for (bool compressed : {true, false})
    {
        const std::string kind = compressed ? " (c)" : " (u)";
        const std::size_t body = compressed ? 40u << 20 : 60000;
        movies.push_back({"no-op shape records" + kind, movie(noOpRecordsShape(body), compressed)});
        const int32_t styleShapes = compressed ? 100 : 1;
        Bytes fills;
        Bytes lines;
        for (int32_t id = 1; id <= styleShapes; ++id)
        {
            append(fills, manyStylesShape(id, false, compressed ? 65535 : 12000));
            append(lines, manyStylesShape(id, true, compressed ? 65535 : 10000));
        }
        movies.push_back({"shapes of many fill styles" + kind, movie(fills, compressed)});
        movies.push_back({"shapes of many line styles" + kind, movie(lines, compressed)});
        const std::string& label = compressed ? longName : name;
        movies.push_back({"frames of long labels" + kind,
                          movie(repeated(concat({frameLabel(label), showFrame()}), compressed ? 40 : 1), compressed)});
        movies.push_back({"a long-named instance modified every frame" + kind,
                          movie(concat({placeObject2(1, 1, Matrix{}, label),
                                        repeated(concat({modify(1), showFrame()}), compressed ? 15000 : 1500)}),
                                compressed)});
        Bytes empty;
        for (int32_t depth = compressed ? 30000 : 6000; depth >= 1; --depth)
        {
            append(empty, modify(depth));
        }
        movies.push_back(
            {"modifies at empty depths, descending" + kind, movie(concat({empty, showFrame()}), compressed)});
        movies.push_back(
            {"a button of many records" + kind, movie(bigButton(compressed ? 6000000 : 9000), compressed)});
        Bytes boxes = defineRectShape(1, 0, 0, 100, 100);
        append(boxes, placements(compressed ? 30000 : 9000));
        movies.push_back({"a bake of one frame of many instances" + kind,
                          movie(concat({boxes, showFrame()}), compressed), Run::Bake});
        movies.push_back({"a bake of frames x instances" + kind,
                          movie(bakedInstances(2000, compressed ? 100 : 50, compressed ? 2000 : 1000), compressed),
                          Run::Bake});
    }
    movies.push_back({"a body inflating to 60 MiB (c)", movie(tag(77, Bytes(60u << 20, 0), true), true)});
}

// A DefineSprite of one frame (or of two that place the same again) holding the given placements.
Bytes spriteOf(int32_t id, const Bytes& placed, bool placedAgain = false)
{
    BitWriter w;
    w.u16(static_cast<uint32_t>(id)).u16(placedAgain ? 2 : 1);
    w.raw(placed).raw(swftest::showFrame());
    if (placedAgain)
    {
        w.raw(placed).raw(swftest::showFrame());
    }
    w.raw(swftest::endTag());
    return swftest::tag(39, w.bytes(), true);
}

// A DefineButton2 whose up state shows character at depth 1.
Bytes buttonOf(int32_t id, int32_t character)
{
    return swftest::defineButton2(id, {{0x01, character, 1}});
}

// The main timeline placing character at depth 1.
Bytes placedByMain(int32_t character)
{
    return concat({swftest::placeObject2(1, character, std::nullopt), swftest::showFrame()});
}

// A square (shape 1), then clips 2 to levels + 1, each placing the one before it (a button each, when buttons),
// the last placed by the main timeline: a chain of levels nested clips.
Bytes chain(int32_t levels, bool buttons)
{
    Bytes out = swftest::defineRectShape(1, 0, 0, 200, 200);
    for (int32_t id = 2; id <= levels + 1; ++id)
    {
        append(out, buttons ? buttonOf(id, id - 1) : spriteOf(id, swftest::placeObject2(1, id - 1, std::nullopt)));
    }
    append(out, placedByMain(levels + 1));
    return out;
}

// The deepest chain whose movie stays within 64 KiB and within the allowance of tags (a sprite of the chain is four
// tags): the most nesting that the file's other costs let through.
Bytes deepestChain(bool buttons, bool compressed)
{
    int32_t low = 1;
    int32_t high = buttons ? 65000 : (32 * 1024 - 8) / 4;
    while (low < high)
    {
        const int32_t middle = (low + high + 1) / 2;
        if (swftest::movie(chain(middle, buttons), compressed).size() <= 64 * 1024)
        {
            low = middle;
        }
        else
        {
            high = middle - 1;
        }
    }
    return swftest::movie(chain(low, buttons), compressed);
}

// Clip 2 holds a square (shape 1); clips 3 to levels + 2 each place the one before at depths 1 and 2, in one frame
// or placing both again in a second: the last holds 2^levels squares. The main timeline places it at depths
// 1 to depths, again in a second frame when placedAgain.
Bytes doubling(int32_t levels, bool placedAgain, int32_t depths = 1)
{
    using swftest::placeObject2;
    Bytes out = concat({swftest::defineRectShape(1, 0, 0, 200, 200), spriteOf(2, placeObject2(1, 1, std::nullopt))});
    for (int32_t id = 3; id <= levels + 2; ++id)
    {
        append(out, spriteOf(id, concat({placeObject2(1, id - 1, std::nullopt), placeObject2(2, id - 1, std::nullopt)}),
                             placedAgain));
    }
    Bytes placed;
    for (int32_t depth = 1; depth <= depths; ++depth)
    {
        append(placed, placeObject2(depth, levels + 2, std::nullopt));
    }
    append(out, concat({placed, swftest::showFrame()}));
    if (placedAgain)
    {
        append(out, concat({placed, swftest::showFrame()}));
    }
    return out;
}

// Movies whose clips playback cannot make, or only at a cost that grows past the file: each is played.
void addClipMovies(std::vector<Hostile>& movies)
{
    using swftest::movie;
    using swftest::placeObject2;
    for (bool compressed : {true, false})
    {
        const std::string kind = compressed ? " (c)" : " (u)";
        auto play = [&](const std::string& name, const Bytes& file) {
            movies.push_back({name + kind, file, Run::Play});
        };
        play("a clip that places itself",
             movie(concat({spriteOf(1, placeObject2(1, 1, std::nullopt)), placedByMain(1)}), compressed));
        play("two clips that place each other",
             movie(concat({spriteOf(1, placeObject2(1, 2, std::nullopt)), spriteOf(2, placeObject2(1, 1, std::nullopt)),
                           placedByMain(1)}),
                   compressed));
        play("a clip and a button that place each other",
             movie(concat({spriteOf(1, placeObject2(1, 2, std::nullopt)), buttonOf(2, 1), placedByMain(1)}),
                   compressed));
        play("the deepest chain of clips", deepestChain(false, compressed));
        play("the deepest chain of buttons", deepestChain(true, compressed));
        play("a chain of clips at the nesting bound", movie(chain(ClipExpansion::maxNesting - 1, false), compressed));
        for (const int32_t levels : {16, 30, 40})
        {
            const std::string squares = "2^" + std::to_string(levels) + " squares";
            play("clips doubling to " + squares, movie(doubling(levels, false), compressed));
            play("clips doubling to " + squares + ", placed again", movie(doubling(levels, true), compressed));
        }
        // Near the most that one clip may expand to in a small file, placed at many depths.
        play("clips doubling to 2^12 squares, placed at 1,000 depths", movie(doubling(12, false, 1000), compressed));
    }
}

// Empty clip 1 placed at each of depths.
Bytes emptyClipsAt(const std::vector<int32_t>& depths)
{
    Bytes placed;
    for (const int32_t depth : depths)
    {
        append(placed, swftest::placeObject2(depth, 1, std::nullopt));
    }
    return placed;
}

// The ways a movie may choose the depths of count clips: in order, crowding the home slots of one fixed hash (of a
// depth alone, or paired with symbol), or spread over all depths.
struct DepthChoice
{
    const char* name;
    std::function<std::vector<int32_t>(int32_t count, int32_t symbol)> depths;
};

const DepthChoice kDepthChoices[] = {
    {"", [](int32_t count, int32_t) { return swftest::depthsInOrder(count); }},
    {", crowding a hash",
     [](int32_t count, int32_t symbol) { return swftest::depthsCrowdingFibonacci(count, symbol); }},
    {", spread", [](int32_t count, int32_t) { return swftest::depthsSpread(count); }},
};

// Sprites 2 to count + 1, each empty and placed once by the main timeline at a depth of its own: in order, chosen so
// that the pairs of symbol and depth crowd the home slots of one fixed hash, or spread over all depths.
void addManySpritesMovies(std::vector<Hostile>& movies, int32_t count, const char* sprites)
{
    std::vector<int32_t> symbols(static_cast<std::size_t>(count));
    std::iota(symbols.begin(), symbols.end(), 2);
    const std::vector<int32_t> depths[] = {swftest::depthsInOrder(count), swftest::pairDepthsCrowdingFibonacci(symbols),
                                           swftest::depthsSpread(count)};
    for (std::size_t way = 0; way < std::size(depths); ++way)
    {
        Bytes tags;
        for (const int32_t symbol : symbols)
        {
            append(tags, swftest::defineSprite(symbol, 1, {swftest::showFrame()}));
        }
        // Placed in the order of their depths, at the least cost to the import.
        std::vector<std::pair<int32_t, int32_t>> placed;
        for (std::size_t k = 0; k < symbols.size(); ++k)
        {
            placed.emplace_back(depths[way][k], symbols[k]);
        }
        std::sort(placed.begin(), placed.end());
        for (const auto& [depth, symbol] : placed)
        {
            append(tags, swftest::placeObject2(depth, symbol, std::nullopt));
        }
        movies.push_back({lang::cat(sprites, " sprites placed once", kDepthChoices[way].name),
                          swftest::movie(concat({tags, swftest::showFrame()}), true), Run::Play, false});
    }
}

// Clips that hold many children, in each way a clip comes to: its one frame places them (shown again at every
// update, as a timeline of one frame loops), a button shows them (made again after every draw), or each frame
// change replaces them all. The children are empty clips, which draw nothing, so the time is playback's own. The
// largest of each kind is the most, or near the most, that the import's allowances let through. The main timeline
// and the largest button choose their depths in each way a movie may.
void addManyChildrenMovies(std::vector<Hostile>& movies)
{
    using swftest::movie;
    using swftest::placeObject2;
    using swftest::showFrame;
    // What they cost is playback's, which the fuzzer does not reach: only the first, the smallest, is a seed.
    const std::size_t first = movies.size();
    auto play = [&](const std::string& name, const Bytes& tags) {
        movies.push_back({name, movie(concat({spriteOf(1, {}), tags}), true), Run::Play, movies.size() == first});
    };
    for (const auto& [count, clips] : {std::pair(1000, "1,000"), std::pair(4000, "4,000"), std::pair(16383, "16,383")})
    {
        for (const DepthChoice& choice : kDepthChoices)
        {
            play(lang::cat("the main timeline holding ", clips, " clips", choice.name),
                 concat({emptyClipsAt(choice.depths(count, -1)), showFrame()}));
        }
        // Made by itself: placed by the main timeline, it would pass the allowance.
        play(std::string("a clip of one frame holding ") + clips + " clips",
             concat({spriteOf(2, emptyClipsAt(swftest::depthsInOrder(count))), showFrame()}));
    }
    for (const auto& [count, clips] : {std::pair(1000, "1,000"), std::pair(4000, "4,000"), std::pair(8191, "8,191")})
    {
        for (const DepthChoice& choice : kDepthChoices)
        {
            if (count != 8191 && choice.name[0] != 0)
            {
                continue;
            }
            std::vector<swftest::ButtonChar> shown;
            for (const int32_t depth : choice.depths(count, -1))
            {
                shown.push_back({0x03, 1, depth}); // up and over
            }
            play(lang::cat("a button showing ", clips, " clips", choice.name),
                 concat({swftest::defineButton2(2, shown), placedByMain(2)}));
        }
    }
    // Each removal of a clip costs the import a search of the frame's clips: the allowance of display-list work
    // lets through fewer of them than of instances.
    for (const auto& [count, clips] : {std::pair(1000, "1,000"), std::pair(4000, "4,000")})
    {
        Bytes replaced;
        for (int32_t depth = count; depth >= 1; --depth)
        {
            append(replaced, swftest::removeObject2(depth));
        }
        for (int32_t depth = 1; depth <= count; ++depth)
        {
            append(replaced, placeObject2(depth, 3, std::nullopt));
        }
        play(std::string("a clip replacing ") + clips + " clips at each frame",
             concat({spriteOf(3, {}),
                     swftest::defineSprite(
                         2, 2, {emptyClipsAt(swftest::depthsInOrder(count)), showFrame(), replaced, showFrame()}),
                     placedByMain(2)}));
    }
    addManySpritesMovies(movies, 4000, "4,000");
}

// The main timeline placing count buttons over one another, each showing and hit by a 100 px square (shape 1) in its
// up state and showing nothing in the others: under the mouse, they draw nothing after the first frame.
void addClickMovies(std::vector<Hostile>& movies)
{
    for (const auto& [count, buttons] : {std::pair(2000, "2,000"), std::pair(10000, "10,000")})
    {
        const Bytes tags =
            concat({swftest::defineRectShape(1, 0, 0, 2000, 2000), swftest::defineButton2(2, {{0x09, 1, 1}}),
                    placements(count, 2), swftest::showFrame()});
        movies.push_back(
            {lang::cat("a click on ", buttons, " buttons"), swftest::movie(tags, true), Run::Click, false});
    }
}

std::vector<Hostile> hostileMovies()
{
    using namespace swftest;
    std::vector<Hostile> movies;
    Bytes placements;
    for (int32_t depth = 1; depth <= 2000; ++depth)
    {
        append(placements, placeObject2(depth, 1, std::nullopt));
    }
    movies.push_back(
        {"2,000 placements, 4,000 show-frames", movie(concat({placements, repeated(showFrame(), 4000)}), true)});
    movies.push_back({"1,000,000 show-frames", movie(repeated(showFrame(), 1000000), true)});
    Bytes ascending;
    Bytes descending;
    for (int32_t depth = 1; depth <= 30000; ++depth)
    {
        append(ascending, placeObject2(depth, 1, std::nullopt));
        append(descending, placeObject2(30001 - depth, 1, std::nullopt));
    }
    movies.push_back({"30,000 ascending placements", movie(concat({ascending, showFrame()}), true)});
    movies.push_back({"30,000 descending placements", movie(concat({descending, showFrame()}), true)});
    movies.push_back(
        {"removing and placing below 10,000 instances",
         movie(concat({Bytes(ascending.begin(), ascending.begin() + ascending.size() / 3),
                       repeated(concat({removeObject2(1), placeObject2(1, 1, std::nullopt)}), 200000), showFrame()}),
               true)});
    Bytes clips;
    for (int32_t id = 1; id <= 5000; ++id)
    {
        append(clips, defineSprite(id, 1, {showFrame()}));
    }
    for (int32_t depth = 1; depth <= 5000; ++depth)
    {
        append(clips, placeObject2(depth, depth, std::nullopt));
    }
    movies.push_back({"5,000 clips placed", movie(concat({clips, showFrame()}), true)});
    movies.push_back({"400 longest curves in one shape", movie(edgeShape(1, longCurves(400)), false)});
    movies.push_back({"104 longest curves in one shape", movie(edgeShape(1, longCurves(104)), false)});
    movies.push_back({"5,000 zigzag arcs in one shape", movie(edgeShape(1, zigzagArcs(5000)), false)});
    movies.push_back({"2,400 zigzag arcs in one shape", movie(edgeShape(1, zigzagArcs(2400)), false)});
    movies.push_back({"800 zigzag arcs in one shape", movie(edgeShape(1, zigzagArcs(800)), false)});
    movies.push_back({"100 shapes of 200 zigzag arcs", movie(repeated(edgeShape(1, zigzagArcs(200)), 100), true)});
    Bytes manyShapes;
    for (int32_t id = 1; id <= 2000; ++id)
    {
        append(manyShapes, edgeShape(id, longCurves(10)));
    }
    movies.push_back({"2,000 shapes of 10 longest curves", movie(manyShapes, true)});
    movies.push_back({"a star of 170 crossing edges", movie(edgeShape(1, crossingStar(170)), false)});
    movies.push_back({"a star of 1,000 crossing edges", movie(edgeShape(1, crossingStar(1000)), false)});
    movies.push_back({"a star of 3,000 crossing edges", movie(edgeShape(1, crossingStar(3000)), false)});
    movies.push_back({"7,500 runs joined end to end", movie(stepShape(1, chainedRuns(7500)), false)});
    movies.push_back({"20,000 runs joined end to end", movie(stepShape(1, chainedRuns(20000)), true)});
    movies.push_back({"8,000 runs that meet nothing", movie(stepShape(1, separateRuns(8000)), false)});
    movies.push_back({"20,000 runs that meet nothing", movie(stepShape(1, separateRuns(20000)), true)});
    movies.push_back({"a meander of 7,000 turns", movie(stepShape(1, meander(7000)), false)});
    movies.push_back({"a meander of 1,200 turns", movie(stepShape(1, meander(1200)), false)});
    movies.push_back({"a meander of 60,000 turns", movie(stepShape(1, meander(60000)), true)});
    movies.push_back({"a grid of 4,000 by 4,000 crossing lines", movie(stepShape(1, crossingGrid(4000)), false)});
    movies.push_back({"6,000 longest curves with no fill", movie(stepShape(1, unstyledCurves(6000)), false)});
    movies.push_back({"2,000,000 longest curves with no fill", movie(stepShape(1, unstyledCurves(2000000)), true)});
    addMemoryMovies(movies);
    addPieceMovies(movies);
    addClipMovies(movies);
    addManyChildrenMovies(movies);
    addClickMovies(movies);
    return movies;
}

void writeFile(const std::filesystem::path& path, const Bytes& file)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// The high-water mark of this process's resident memory, as the kernel keeps it since the process began.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
        {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

double millisecondsFrom(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The area of everything each clip holds, and that of its last child as the clip places it.
void measureAreas(const std::vector<std::shared_ptr<extraSwf::display::Sprite>>& clips)
{
    for (const auto& clip : clips)
    {
        com::helpers::MinMax area;
        clip->calculateArea(area, false, kha::math::FastMatrix4::identity());
        if (!clip->children.empty())
        {
            clip->children.back()->getArea();
        }
    }
}

// Loads the movie from a file as the game does, makes its main timeline and every symbol as clips on the stage,
// then updates and draws 300 frames, and measures the clips' areas 300 times after that; then, 10 times, updates
// once more and measures the area of every child of each clip in turn, as the game measures the markers of a
// pattern.
struct Played
{
    // Milliseconds in all.
    double frames = 0;
    double measures = 0;
    // Milliseconds each time.
    double areasInTurn = 0;
    // Milliseconds from the end of the frames on.
    double afterFrames = 0;
};

// Loads the movie from a file as the game does, under the name hostile_swf.
void loadFromFile(const Bytes& file)
{
    const std::string path = "/tmp/zv-hostile-" + std::to_string(getpid()) + ".swf";
    writeFile(path, file);
    kha::Assets::blobs.add(kha::AssetDescription{"hostile_swf", {path}, "blob"});
    struct Removal
    {
        std::string path;
        ~Removal() { std::filesystem::remove(path); }
    } removal{path};
    extraSwf::SwfLoader("hostile_swf", 2.0, 0.1).load([] {});
}

void playFrame(const std::shared_ptr<kha::Framebuffer>& framebuffer)
{
    com::gEngine::GEngine::i->mStage->update(1.0 / 60);
    com::gEngine::GEngine::i->draw(framebuffer);
    kha::GpuDevice::i->present();
}

Played loadAndPlay(const Bytes& file)
{
    loadFromFile(file);
    auto layer = std::make_shared<com::gEngine::display::Layer>();
    std::vector<std::shared_ptr<extraSwf::display::Sprite>> clips;
    for (const auto& [id, symbol] : extraSwf::SwfDB::get_i()->getData("hostile_swf")->sprites)
    {
        clips.push_back(std::make_shared<extraSwf::display::Sprite>("hostile_swf", id));
        layer->addChild(clips.back());
    }
    com::gEngine::GEngine::i->mStage->addChild(layer);
    auto framebuffer = std::make_shared<kha::Framebuffer>(0);
    const auto played = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < 300; ++frame)
    {
        playFrame(framebuffer);
    }
    const auto measured = std::chrono::steady_clock::now();
    for (int32_t measure = 0; measure < 300; ++measure)
    {
        measureAreas(clips);
    }
    Played times{millisecondsFrom(played, measured), millisecondsFrom(measured, std::chrono::steady_clock::now())};
    constexpr int32_t kRounds = 10;
    for (int32_t round = 0; round < kRounds; ++round)
    {
        com::gEngine::GEngine::i->mStage->update(1.0 / 60);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& clip : clips)
        {
            for (const auto& child : clip->children)
            {
                child->getArea();
            }
        }
        times.areasInTurn += millisecondsFrom(start, std::chrono::steady_clock::now()) / kRounds;
    }
    times.afterFrames = millisecondsFrom(measured, std::chrono::steady_clock::now());
    return times;
}

struct Clicked
{
    // Milliseconds of one frame, without a release and with one.
    double ordinary = 0;
    double click = 0;
    // Callbacks run in one frame with a release.
    int64_t clicks = 0;
};

// Loads the movie as loadAndPlay does and makes its main timeline alone, with a callback that counts for every
// button it holds; then plays 10 frames with the mouse over them, then times 10 more, then 10 in which it is released.
Clicked loadAndClick(const Bytes& file)
{
    using com::framework::utils::Input;
    loadFromFile(file);
    auto layer = std::make_shared<com::gEngine::display::Layer>();
    const auto mainTimeline = std::make_shared<extraSwf::display::Sprite>("hostile_swf", -1);
    layer->addChild(mainTimeline);
    com::gEngine::GEngine::i->mStage->addChild(layer);
    int64_t clicks = 0;
    for (const auto& child : mainTimeline->children)
    {
        if (const auto button = std::dynamic_pointer_cast<extraSwf::display::Button>(child))
        {
            button->onMouseClick = [&clicks](extraSwf::display::Button&) { ++clicks; };
        }
    }
    // The screen is as large as the virtual screen, whose centre shows the stage's origin: the square's.
    Input::i = std::make_shared<Input>();
    Input::i->mMousePosition.setTo(200, 120);
    auto framebuffer = std::make_shared<kha::Framebuffer>(0);
    constexpr int32_t kFrames = 10;
    auto frames = [&](bool released)
    {
        double ms = 0;
        for (int32_t frame = 0; frame < kFrames; ++frame)
        {
            const auto start = std::chrono::steady_clock::now();
            if (released)
            {
                // As the platform reports it between frames: the release clicks what the last frame showed.
                Input::i->onMouseUp(0, 200, 120);
            }
            playFrame(framebuffer);
            ms += millisecondsFrom(start, std::chrono::steady_clock::now());
            // As the simulation ends a drawn frame.
            Input::i->update();
        }
        return ms / kFrames;
    };
    frames(false);
    const double ordinary = frames(false);
    const double click = frames(true);
    return {ordinary, click, clicks / kFrames};
}

void startGpu(Run run)
{
    // The engine's traces (the screen size) would land in the middle of the table.
    lang::setTraceSink([](const std::string&) {});
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (run == Run::Bake)
    {
        kha::GpuDevice::createHeadless(64, 64);
        return;
    }
    // A small screen: the clear and the final copy of each frame cost the software renderer little, so the time is
    // the clips' own.
    kha::GpuDevice::createHeadless(320, 180);
    kha::Shaders::init();
    kha::Window::create(nullptr, kha::GpuDevice::i->drawableWidth(), kha::GpuDevice::i->drawableHeight());
    com::gEngine::GEngine::create(320, 180, 1);
    com::gEngine::GEngine::i->createDefaultPainters();
}

// Runs in the fresh process: imports (or uploads and bakes, or plays) the movie and prints the milliseconds, the
// process's peak memory and the outcome.
void importAndReport(const Bytes& file, Run run)
{
    if (run != Run::Import)
    {
        startGpu(run);
    }
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = run == Run::Play || run == Run::Click ? "played" : "imported";
    Played played;
    Clicked clicked;
    try
    {
        if (run == Run::Play)
        {
            played = loadAndPlay(file);
        }
        else if (run == Run::Click)
        {
            clicked = loadAndClick(file);
        }
        else if (run == Run::Bake)
        {
            extraSwf::SwfUploader().upload(
                file, "hostile", [] {}, 2.0, 0.1, true);
        }
        else
        {
            extraSwf::swfDecoder::SwfImporter importer;
            importer.decode(file, 2.0, 0.1, [](extraSwf::swfDecoder::SwfImporter&) {});
        }
    }
    catch (const lang::Error& error)
    {
        outcome = std::string("refused: ") + error.what();
    }
    const double ms = millisecondsFrom(start, std::chrono::steady_clock::now()) - played.afterFrames;
    std::printf("%8.1f ms  peak %6.1f MiB  %s", ms, peakMiB(), outcome.c_str());
    if (played.frames > 0.0)
    {
        std::printf(": frames %.2f ms each, areas %.2f ms each, children's areas in turn %.3f ms", played.frames / 300,
                    played.measures / 300, played.areasInTurn);
    }
    if (clicked.ordinary > 0.0)
    {
        std::printf(": frames %.3f ms each, click frames %.3f ms each (%lld callbacks each)", clicked.ordinary,
                    clicked.click, static_cast<long long>(clicked.clicks));
    }
    std::printf("\n");
}

// Runs this benchmark again, as a new program, on the movie fed to it through a pipe: a fork alone would
// start from the memory of the process that made every movie, and its peak would count it.
void importInFreshProcess(const Hostile& hostile)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        std::perror("pipe");
        return;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[0], STDIN_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/proc/self/exe", "bench_swf_hostile", kRunOptions[static_cast<int>(hostile.run)].c_str(), nullptr);
        std::perror("exec");
        _exit(127);
    }
    close(pipeEnds[0]);
    for (std::size_t sent = 0; sent < hostile.file.size();)
    {
        const ssize_t written = write(pipeEnds[1], hostile.file.data() + sent, hostile.file.size() - sent);
        if (written <= 0)
        {
            break;
        }
        sent += static_cast<std::size_t>(written);
    }
    close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::printf("  (the import did not finish)\n");
    }
    std::fflush(stdout);
}

// Writes the movie of that name to path; false when there is none.
bool save(const std::string& name, const std::filesystem::path& path)
{
    for (const Hostile& hostile : hostileMovies())
    {
        if (hostile.name == name)
        {
            writeFile(path, hostile.file);
            return true;
        }
    }
    return false;
}

void writeAll(const std::filesystem::path& folder)
{
    int32_t index = 0;
    for (const Hostile& hostile : hostileMovies())
    {
        if (!hostile.seed)
        {
            continue;
        }
        writeFile(folder / ("hostile-" + std::to_string(++index) + ".swf"), hostile.file);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string option = argc > 1 ? argv[1] : "";
    if (option == "--write" && argc > 2)
    {
        writeAll(argv[2]);
        return 0;
    }
    if (option == "--save" && argc > 3)
    {
        if (save(argv[2], argv[3]))
        {
            return 0;
        }
        std::fprintf(stderr, "no movie named %s\n", argv[2]);
        return 1;
    }
    if (const auto* run = std::find(std::begin(kRunOptions), std::end(kRunOptions), option);
        run != std::end(kRunOptions))
    {
        const Bytes file{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        importAndReport(file, static_cast<Run>(run - std::begin(kRunOptions)));
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("c(ompressed) or u(ncompressed), import time (for the clip movies: load, clips and 300 frames; for "
                "the click movies: load and 30 frames), peak memory, outcome; every file must take under 1 s and "
                "256 MiB\n");
    for (const Hostile& hostile : hostileMovies())
    {
        if (hostile.name.find(option) == std::string::npos)
        {
            continue;
        }
        std::printf("%-62s %6zu bytes %c", hostile.name.c_str(), hostile.file.size(),
                    hostile.file.at(0) == 'C' ? 'c' : 'u');
        std::fflush(stdout);
        importInFreshProcess(hostile);
    }
    return 0;
}
