/*
 * Builds a deterministic SWF movie of hand-drawn-looking vector figures from a seed, so that a
 * given shape count and seed always yield the same bytes. Random feeds every choice in a fixed
 * order. figure() draws splines through wavy outlines and open control paths, and cuts them into
 * runs inside a Drawing. Drawing::tag() then shuffles those runs and encodes styles and records
 * bit by bit through BitWriter. bytes() emits one shape tag per id, then sprite clips that place
 * and move the shapes, and a main timeline that places the clips.
 */
#include "HandDrawnMovie.h"

#include "swf/SwfBytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace bench
{

namespace
{

using swftest::BitWriter;
using swftest::Bytes;

// SplitMix64: the same numbers from the same seed on every machine.
class Random
{
public:
    explicit Random(uint64_t seed) : mState(seed) {}

    uint64_t next()
    {
        // The state advances on every call, so each consumer's calls must stay in the same order
        // for the output to repeat.
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [lo, hi).
    double between(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // n must be positive. The result is in [0, n), for example below(256) gives a byte value.
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return between(0.0, 1.0) < p; }
    std::array<uint8_t, 4> color(uint8_t alpha = 255)
    {
        return {static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)),
                alpha};
    }

private:
    uint64_t mState;
};

struct Twips
{
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Twips&) const = default;
};

Twips twips(double x, double y)
{
    // std::lround rounds halves away from zero, so twips(2.5, -2.5) is {3, -3}.
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

// A straight edge or a quadratic curve, to its anchor.
struct Edge
{
    bool curved = false;
    Twips control;
    Twips to;
};

// Edges stored after one style-change record: a move to `from`, then the styles on either side and the stroke.
struct Run
{
    Twips from;
    std::vector<Edge> edges;
    int32_t fill0 = 0;
    int32_t fill1 = 0;
    int32_t line = 0;
};

// The curves of a spline through the midpoints of its control points, as drawing tools smooth a brush stroke; a
// closed one returns exactly to its first point.
std::vector<Edge> spline(const std::vector<std::pair<double, double>>& controls, bool closed, Twips& start)
{
    // Each control point becomes the control of one quadratic curve, and the curve's anchor is the
    // midpoint to the next control. An open spline with controls A, B, C starts at A and has one
    // curve A-B-C, because for j = 1 the anchor falls back to the last control C.
    const std::size_t n = controls.size();
    auto mid = [&](std::size_t a, std::size_t b)
    { return twips((controls[a].first + controls[b].first) / 2, (controls[a].second + controls[b].second) / 2); };
    std::vector<Edge> edges;
    // A closed spline starts at the midpoint of the last and first controls, which is also the
    // anchor computed for j = n - 1, so its final curve lands on start.
    start = closed ? mid(n - 1, 0) : twips(controls[0].first, controls[0].second);
    Twips pen = start;
    const std::size_t last = closed ? n : n - 1;
    for (std::size_t j = closed ? 0 : 1; j < last; ++j)
    {
        const Twips control = twips(controls[j].first, controls[j].second);
        const Twips to =
            closed || j + 1 < last ? mid(j, (j + 1) % n) : twips(controls[n - 1].first, controls[n - 1].second);
        // Rounding to twips can merge neighbouring anchors, and a zero-length edge is dropped
        // rather than stored.
        if (to == pen)
        {
            continue;
        }
        // A control that coincides with either end would make a degenerate curve, so such an edge
        // is written as a straight line.
        edges.push_back({!(control == pen) && !(control == to), control, to});
        pen = to;
    }
    if (closed && !(pen == start))
    {
        edges.push_back({false, {}, start});
    }
    return edges;
}

// A wavy closed outline around (cx, cy): radius r, waves of at most `wave` twips, a control point every `step`
// twips or so.
std::vector<std::pair<double, double>> wavyOutline(Random& random, double cx, double cy, double r, double wave,
                                                   double step)
{
    // At least 8 points, otherwise roughly one per `step` of circumference. For example r = 1000
    // and step = 300 give 20 points.
    const int32_t n = std::max(8, static_cast<int32_t>(2 * M_PI * r / step));
    // Two sine waves, one of 3 to 7 and one of 8 to 17 periods around the outline, plus a little
    // noise, keep the radius within r ± wave.
    const double k1 = 3 + random.below(5);
    const double k2 = 8 + random.below(10);
    const double phase1 = random.between(0, 2 * M_PI);
    const double phase2 = random.between(0, 2 * M_PI);
    std::vector<std::pair<double, double>> points;
    for (int32_t j = 0; j < n; ++j)
    {
        const double a = 2 * M_PI * j / n;
        const double radius =
            r + wave * (0.6 * std::sin(k1 * a + phase1) + 0.3 * std::sin(k2 * a + phase2) + random.between(-0.1, 0.1));
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return points;
}

// One shape: its style arrays and its runs, written as a DefineShape3.
class Drawing
{
public:
    int32_t addSolid(Random& random)
    {
        mFills.push_back({false, random.color(random.chance(0.8) ? 255 : 160), {}, {}});
        // Style indices are 1-based, which is the vector's size just after the push, so 0 stays
        // free to mean "no style".
        return static_cast<int32_t>(mFills.size());
    }
    // A linear gradient across a figure of radius r (twips) around (cx, cy), at any angle.
    int32_t addGradient(Random& random, double cx, double cy, double r)
    {
        // Scales a span of 32768 units to the diameter 2r, in 16.16 fixed point. For example r =
        // 1000 gives s = 4000, which the angle then splits into cosine and sine parts.
        const double s = 2 * r / 32768.0 * 65536.0;
        const double angle = random.between(0, 2 * M_PI);
        const auto sc = static_cast<int32_t>(s * std::cos(angle));
        const auto sn = static_cast<int32_t>(s * std::sin(angle));
        swftest::Matrix m{std::pair(sc, sc), std::pair(sn, -sn), static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
        // Each gradient has two stops, a random opaque colour and a random colour with alpha 200.
        mFills.push_back({true, random.color(), random.color(200), m});
        return static_cast<int32_t>(mFills.size());
    }
    int32_t addLine(Random& random)
    {
        mLines.push_back({static_cast<uint16_t>(20 + random.below(60)), random.color()});
        return static_cast<int32_t>(mLines.size());
    }

    // Cuts a closed outline into runs of 3 to 12 edges, stroked on about three runs in four when it has a stroke.
    void addOutline(Random& random, const std::vector<Edge>& edges, Twips start, int32_t fill0, int32_t fill1,
                    int32_t line)
    {
        Twips pen = start;
        for (std::size_t at = 0; at < edges.size();)
        {
            // 3 + below(10) gives 3 to 12 edges, and the last run takes whatever remains. Edges
            // must be non-empty, because run.edges.back() is read.
            const std::size_t count = std::min<std::size_t>(edges.size() - at, 3 + random.below(10));
            Run run{pen,
                    {edges.begin() + at, edges.begin() + at + count},
                    fill0,
                    fill1,
                    line != 0 && random.chance(0.75) ? line : 0};
            // Each run starts where the previous one ended, so the runs together still trace the
            // whole outline.
            pen = run.edges.back().to;
            runs.push_back(std::move(run));
            at += count;
        }
    }

    Bytes tag(int32_t id, Random& random)
    {
        // Stored in an order of the tool's own: the importer joins the runs again.
        for (std::size_t i = runs.size(); i > 1; --i)
        {
            std::swap(runs[i - 1], runs[static_cast<std::size_t>(random.below(static_cast<int32_t>(i)))]);
        }
        BitWriter w;
        w.u16(static_cast<uint32_t>(id));
        writeBounds(w);
        writeCount(w, mFills.size());
        for (const Fill& fill : mFills)
        {
            w.u8(fill.gradient ? 0x10 : 0x00);
            if (fill.gradient)
            {
                swftest::matrix(w, fill.matrix);
                w.u8(2).u8(0).raw({fill.color[0], fill.color[1], fill.color[2], fill.color[3]});
                w.u8(255).raw({fill.color1[0], fill.color1[1], fill.color1[2], fill.color1[3]});
            }
            else
            {
                w.raw({fill.color[0], fill.color[1], fill.color[2], fill.color[3]});
            }
        }
        writeCount(w, mLines.size());
        for (const Line& line : mLines)
        {
            w.u16(line.width).raw({line.color[0], line.color[1], line.color[2], line.color[3]});
        }
        // The bit widths must hold the largest 1-based index. Three fills give bitsFor(3) = 2,
        // four give 3, and no lines give 0, which drops the line field from every style change.
        const int fillBits = bitsFor(mFills.size());
        const int lineBits = bitsFor(mLines.size());
        w.ub(static_cast<uint32_t>(fillBits), 4).ub(static_cast<uint32_t>(lineBits), 4);
        for (const Run& run : runs)
        {
            writeRun(w, run, fillBits, lineBits);
        }
        // A non-edge record with all five flag bits clear ends the shape's records.
        w.ub(0, 1).ub(0, 5);
        return swftest::tag(32, w.bytes(), true);
    }

    // Public so that figure() can add open strokes directly, bypassing addOutline's cutting.
    std::vector<Run> runs;

private:
    struct Fill
    {
        bool gradient;
        std::array<uint8_t, 4> color;
        std::array<uint8_t, 4> color1;
        swftest::Matrix matrix;
    };
    struct Line
    {
        uint16_t width;
        std::array<uint8_t, 4> color;
    };

    static int bitsFor(std::size_t count)
    {
        int bits = 0;
        // Finds the smallest bit count whose range exceeds count. count = 0 gives 0 bits and count
        // = 5 gives 3 bits.
        while ((std::size_t{1} << bits) <= count)
        {
            ++bits;
        }
        return bits;
    }

    static void writeCount(BitWriter& w, std::size_t count)
    {
        // Counts below 255 take one byte. Larger ones are written as 0xFF followed by a 16-bit
        // count.
        if (count < 0xFF)
        {
            w.u8(static_cast<uint32_t>(count));
        }
        else
        {
            w.u8(0xFF).u16(static_cast<uint32_t>(count));
        }
    }

    void writeBounds(BitWriter& w) const
    {
        Twips low{INT32_MAX, INT32_MAX};
        Twips high{INT32_MIN, INT32_MIN};
        auto include = [&](Twips p)
        {
            // Every point is padded by 40 twips on each side, enough to cover half of the widest
            // stroke (20 + 59 twips).
            low = {std::min(low.x, p.x - 40), std::min(low.y, p.y - 40)};
            high = {std::max(high.x, p.x + 40), std::max(high.y, p.y + 40)};
        };
        for (const Run& run : runs)
        {
            include(run.from);
            for (const Edge& edge : run.edges)
            {
                // Curve controls are included as well as anchors, because a quadratic stays inside
                // the hull of its three points. Straight edges simply include their anchor twice.
                include(edge.curved ? edge.control : edge.to);
                include(edge.to);
            }
        }
        swftest::rect(w, low.x, high.x, low.y, high.y);
    }

    static void writeRun(BitWriter& w, const Run& run, int fillBits, int lineBits)
    {
        // The move is absolute, and its width is at least 1 bit even when the start lies at the
        // origin.
        const int moveBits = std::max(swftest::sbits({run.from.x, run.from.y}), 1);
        // A style-change record that sets the move, both fill indices, and the line index whenever
        // line styles exist.
        w.ub(0, 1).ub(0, 1).ub(lineBits > 0 ? 1 : 0, 1).ub(1, 1).ub(1, 1).ub(1, 1);
        w.ub(static_cast<uint32_t>(moveBits), 5).sb(run.from.x, moveBits).sb(run.from.y, moveBits);
        w.ub(static_cast<uint32_t>(run.fill0), fillBits).ub(static_cast<uint32_t>(run.fill1), fillBits);
        if (lineBits > 0)
        {
            w.ub(static_cast<uint32_t>(run.line), lineBits);
        }
        Twips pen = run.from;
        for (const Edge& edge : run.edges)
        {
            if (edge.curved)
            {
                // A curve stores the control as a delta from the pen and the anchor as a delta
                // from the control. The shared width, minimum 2, is stored minus 2 in 4 bits.
                const int32_t cdx = edge.control.x - pen.x;
                const int32_t cdy = edge.control.y - pen.y;
                const int32_t adx = edge.to.x - edge.control.x;
                const int32_t ady = edge.to.y - edge.control.y;
                const int bits = std::max(swftest::sbits({cdx, cdy, adx, ady}), 2);
                w.ub(1, 1).ub(0, 1).ub(static_cast<uint32_t>(bits - 2), 4);
                w.sb(cdx, bits).sb(cdy, bits).sb(adx, bits).sb(ady, bits);
            }
            else
            {
                const int32_t dx = edge.to.x - pen.x;
                const int32_t dy = edge.to.y - pen.y;
                const int bits = std::max(swftest::sbits({dx, dy}), 2);
                // Straight edges always use the general form with both deltas, even when one of
                // them is zero.
                w.ub(1, 1).ub(1, 1).ub(static_cast<uint32_t>(bits - 2), 4).ub(1, 1).sb(dx, bits).sb(dy, bits);
            }
            pen = edge.to;
        }
    }

    std::vector<Fill> mFills;
    std::vector<Line> mLines;
};

// A figure of nested bands, spots in its core and a few open strokes, centred on the origin. Many figures are
// small, a few large, as in a game's art.
Bytes figure(int32_t id, Random& random)
{
    Drawing drawing;
    const double u = random.between(0, 1);
    // Squaring u biases radii toward the low end of 320 to 2720 twips, so large figures are rare.
    const double radius = 320 + 2400 * u * u;
    const int32_t bands = 2 + random.below(4);
    // Bands shrink inward by equal steps. For example radius 1000 with 4 bands gives spacing 187.5
    // and radii 1000, 812.5, 625 and 437.5.
    const double spacing = 0.75 * radius / bands;
    const double step = random.between(150, 450);
    std::vector<int32_t> fills;
    for (int32_t k = 0; k < bands; ++k)
    {
        fills.push_back(random.chance(0.2) ? drawing.addGradient(random, 0, 0, radius) : drawing.addSolid(random));
    }
    for (int32_t k = 0; k < bands; ++k)
    {
        Twips start;
        const auto edges = spline(wavyOutline(random, 0, 0, radius - k * spacing, 0.3 * spacing, step), true, start);
        const int32_t line = k == 0 || random.chance(0.5) ? drawing.addLine(random) : 0;
        drawing.addOutline(random, edges, start, fills[static_cast<std::size_t>(k)],
                           k == 0 ? 0 : fills[static_cast<std::size_t>(k - 1)], line);
    }
    const double core = radius - (bands - 1) * spacing;
    const int32_t spots = random.below(4);
    for (int32_t s = 0; s < spots; ++s)
    {
        // Up to three spots sit at 45% of the core radius, about 120 degrees apart, and are filled
        // against the innermost band's fill.
        const double a = 2 * M_PI * s / 3 + random.between(0, 0.5);
        Twips start;
        const auto edges = spline(
            wavyOutline(random, 0.45 * core * std::cos(a), 0.45 * core * std::sin(a), 0.2 * core, 0.05 * core, step),
            true, start);
        const int32_t spot = random.chance(0.3) ? drawing.addGradient(random, 0, 0, core) : drawing.addSolid(random);
        drawing.addOutline(random, edges, start, spot, fills.back(), random.chance(0.5) ? drawing.addLine(random) : 0);
    }
    const int32_t strokes = random.below(4);
    for (int32_t s = 0; s < strokes; ++s)
    {
        std::vector<std::pair<double, double>> controls;
        const double a = random.between(0, 2 * M_PI);
        const int32_t n = 4 + random.below(7);
        for (int32_t j = 0; j < n; ++j)
        {
            // Each open stroke runs outward from 0.9 to 1.5 times the radius, with each point
            // jittered by up to 200 twips.
            const double along = radius * (0.9 + 0.6 * j / n);
            controls.emplace_back(along * std::cos(a) + random.between(-200, 200),
                                  along * std::sin(a) + random.between(-200, 200));
        }
        Twips start;
        const auto edges = spline(controls, false, start);
        // A stroke whose points all round to one spot leaves no edges and is skipped.
        if (!edges.empty())
        {
            drawing.runs.push_back({start, edges, 0, 0, drawing.addLine(random)});
        }
    }
    return drawing.tag(id, random);
}

} // namespace

std::vector<uint8_t> HandDrawnMovie::bytes(int32_t shapes, uint64_t seed)
{
    Random random(seed);
    std::vector<Bytes> tags;
    // Shape ids run from 1 to shapes, and clip ids follow on from shapes + 1.
    for (int32_t id = 1; id <= shapes; ++id)
    {
        tags.push_back(figure(id, random));
    }
    // Clips of 50 shapes each, which move over 10 frames.
    constexpr int32_t perClip = 50;
    int32_t clip = shapes + 1;
    Bytes mainTimeline;
    for (int32_t first = 1; first <= shapes; first += perClip, ++clip)
    {
        Bytes controls;
        for (int32_t frame = 0; frame < 10; ++frame)
        {
            // On the first frame each depth places its shape, and later frames only move it. The
            // last clip holds fewer shapes when shapes is not a multiple of 50: 120 shapes give
            // clips of 50, 50 and 20 at depths 1, 2 and 3.
            for (int32_t depth = 1; depth <= perClip && first + depth - 1 <= shapes; ++depth)
            {
                const swftest::Matrix m{std::nullopt, std::nullopt, depth * 400, frame * 100};
                const Bytes place = frame == 0 ? swftest::placeObject2(depth, first + depth - 1, m)
                                               : swftest::placeObject2(depth, std::nullopt, m);
                controls.insert(controls.end(), place.begin(), place.end());
            }
            const Bytes show = swftest::showFrame();
            controls.insert(controls.end(), show.begin(), show.end());
        }
        tags.push_back(swftest::defineSprite(clip, 10, {controls}));
        const Bytes place = swftest::placeObject2(clip - shapes, clip, swftest::Matrix{});
        mainTimeline.insert(mainTimeline.end(), place.begin(), place.end());
    }
    // The main timeline has one frame that places every clip.
    tags.push_back(mainTimeline);
    tags.push_back(swftest::showFrame());
    return swftest::movie(swftest::concat(tags), true);
}

} // namespace bench
