/*
 * Checks the polygon tessellator and the shape reader that feeds it. The first tests turn Tess2
 * output into triangles with the helpers here. They compare those triangles against odd-rule areas
 * and a ray-crossing point test, and check that one reused Tess2 instance gives the same vertices
 * and elements as a fresh static call. The remaining tests build ShapeWithStyle records through
 * small builders and check what ShapeReader returns: one piece per fill or stroke quad, each with
 * its own vertex, index and colour arrays, indices local to the piece, totals in vertexCount and
 * indexCount, and storage sized to what is kept. Style-index warnings are captured by swapping the
 * trace sink while the shape is read.
 */
#include "extraSwf/swfDecoder/ShapeReader.h"

#include "extraSwf/swfDecoder/kit/Tess2.h"
#include "lang/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace extraSwf::swfDecoder
{
namespace
{

using namespace format;
using kit::Point;
using kit::Tess2;

using Contour = std::vector<double>;

// Flattened x, y pairs of an axis-aligned rectangle; the two orders visit the same corners in
// reverse, so a hole can be given either orientation. For example, box(0, 0, 100, 100) is 0,0
// 100,0 100,100 0,100 and the clockwise one is 0,0 0,100 100,100 100,0.
Contour box(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    return clockwise ? Contour{x0, y0, x0, y1, x1, y1, x1, y0} : Contour{x0, y0, x1, y0, x1, y1, x0, y1};
}

// A star of the given points drawn in one stroke, each edge reaching `turns` points on, around (500, 500).
Contour starOf(int32_t points, int32_t turns)
{
    Contour star;
    for (int32_t k = 0; k < points; ++k)
    {
        // Each step goes turns/points of a full circle round, so starOf(5, 2) steps 144 degrees
        // and draws a pentagram, and starOf(7, 3) steps about 154 degrees; with turns above one
        // the edges cross each other.
        const double angle = k * (2.0 * turns) * M_PI / points;
        // Radius 400 with y measured downward from the centre, so k = 0 lands at (500, 100), the
        // top point.
        star.push_back(500 + 400 * std::sin(angle));
        star.push_back(500 - 400 * std::cos(angle));
    }
    return star;
}

struct Triangle
{
    Point a, b, c;
    // Half the absolute cross product of two edges, so the winding of the three points does not
    // matter.
    double area() const { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0; }
    // Accepts a point lying on the same side of all three edges, in either winding; a point
    // exactly on an edge gives zero and counts as inside, so samples on an edge shared by two
    // triangles are still covered.
    bool contains(const Point& p) const
    {
        auto side = [&](const Point& u, const Point& v)
        { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const double d1 = side(a, b);
        const double d2 = side(b, c);
        const double d3 = side(c, a);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    }
};

// Elements holds vertex indices in threes, and vertex i sits at vertices[2i], vertices[2i + 1]. A
// trailing incomplete triple is not read, which the size check above reports.
std::vector<Triangle> triangles(const std::vector<double>& vertices, const std::vector<int32_t>& elements)
{
    EXPECT_EQ(elements.size() % 3, 0u);
    std::vector<Triangle> out;
    auto at = [&](int32_t i)
    {
        EXPECT_GE(i, 0);
        EXPECT_LT(static_cast<std::size_t>(2 * i + 1), vertices.size());
        return Point{vertices[static_cast<std::size_t>(2 * i)], vertices[static_cast<std::size_t>(2 * i + 1)]};
    };
    for (std::size_t i = 0; i + 2 < elements.size(); i += 3)
    {
        out.push_back({at(elements[i]), at(elements[i + 1]), at(elements[i + 2])});
    }
    return out;
}

double areaOf(const std::vector<Contour>& contours)
{
    // Summing triangle areas gives the filled area only while no two triangles overlap; the
    // expected areas below rely on that.
    const kit::TessResult result = Tess2::tesselate(contours);
    double area = 0.0;
    for (const Triangle& t : triangles(result.vertices, result.elements))
    {
        area += t.area();
    }
    return area;
}

// Odd-rule point in polygon over closed contours: the reference the tessellation is sampled against.
bool insideOdd(const std::vector<Contour>& contours, const Point& p)
{
    bool inside = false;
    for (const Contour& c : contours)
    {
        const std::size_t n = c.size() / 2;
        // j trails i by one and starts at the last point, so the closing edge from the last point
        // back to the first is tested too. An empty contour gives n = 0 and the loop never runs.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const double xi = c[2 * i], yi = c[2 * i + 1], xj = c[2 * j], yj = c[2 * j + 1];
            // Counts edges that straddle the horizontal through p and cross it to the right of p.
            // The strict straddle test skips horizontal edges, so the division never has a zero
            // denominator. All contours toggle one flag, which is what makes holes and overlaps
            // follow the odd rule.
            if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi)
            {
                inside = !inside;
            }
        }
    }
    return inside;
}

TEST(Tess2, AreasFollowTheOddRule)
{
    struct Case
    {
        const char* what;
        std::vector<Contour> contours;
        double area;
    };
    // A 40 by 40 hole removes 1600 whatever its orientation. Two 100-squares overlapping in a 50
    // by 50 square give 20000 minus twice 2500, since the overlap is covered twice. The bow-tie's
    // crossing splits it into two triangles of 2500.
    const Case cases[] = {
        {"square", {box(0, 0, 100, 100)}, 10000},
        {"square, closed with its first point again", {{0, 0, 100, 0, 100, 100, 0, 100, 0, 0}}, 10000},
        {"hole of the same orientation", {box(0, 0, 100, 100), box(30, 30, 70, 70)}, 10000 - 1600},
        {"hole of the other orientation", {box(0, 0, 100, 100), box(30, 30, 70, 70, true)}, 10000 - 1600},
        {"overlapping squares", {box(0, 0, 100, 100), box(50, 50, 150, 150)}, 15000},
        {"bow-tie", {{0, 0, 100, 100, 100, 0, 0, 100}}, 5000},
        {"a line has no area", {{0, 0, 100, 0}}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(areaOf(c.contours), c.area, 1e-6);
    }
}

TEST(Tess2, OneTessellatorGivesEachFillWhatAFreshOneGives)
{
    // Fills of every kind the callbacks meet: a plain one, one with a hole, a star whose edges cross (new vertices
    // made where they meet), one with a point that is not finite, and one with no area.
    const Contour star = starOf(7, 3);
    const std::vector<std::vector<Contour>> fills = {
        {box(0, 0, 100, 50)},
        {box(0, 0, 300, 300), box(100, 100, 200, 200, true)},
        {star},
        {{0, 0, 80, 0, std::numeric_limits<double>::quiet_NaN(), 5, 80, 60, 0, 60}},
        {{0, 0, 10, 10, 20, 20}},
    };
    struct Round
    {
        std::vector<std::size_t> order;
        // As the mesh does: it keeps each result's vectors, so the next run starts from empty ones.
        bool takesResult;
    };
    Tess2 tess;
    // The orders revisit fill 2 within a round and run the fills after the ones with a non-finite
    // point and with no area, in a different order each round.
    for (const Round& round : {Round{{0, 1, 2, 3, 4}, false}, Round{{4, 2, 3, 1, 0, 2}, false},
                               Round{{2, 0, 4, 1, 3, 2}, true}})
    {
        for (const std::size_t i : round.order)
        {
            SCOPED_TRACE(i);
            const kit::TessResult fresh = Tess2::tesselate(fills[i]);
            // run hands back a reference to the result held inside tess, which the next run
            // overwrites.
            kit::TessResult& reused = tess.run(fills[i]);
            // Copying leaves the held vectors in place for the next run to refill, while moving
            // takes them and leaves moved-from vectors behind; both ways of using a result are
            // compared with a fresh one.
            const kit::TessResult result = round.takesResult ? std::move(reused) : reused;
            EXPECT_EQ(result.vertices, fresh.vertices);
            EXPECT_EQ(result.elements, fresh.elements);
        }
    }
    EXPECT_FALSE(Tess2::tesselate(fills[2]).elements.empty());
    // Both sizes count doubles, two per point: the seven-point star gives 14, so more than 14
    // means the tessellator added points.
    EXPECT_GT(Tess2::tesselate(fills[2]).vertices.size(), fills[2][0].size()) << "the crossings made vertices";
}

TEST(Tess2, PointSamplesMatchAnOddRulePointInPolygon)
{
    // A five-pointed star drawn in one stroke (its centre is outside under the odd rule), a square hole
    // through one arm and an overlapping rectangle.
    const Contour star = starOf(5, 2);
    const std::vector<Contour> contours = {star, box(450, 150, 520, 260), box(600, 600, 950, 700)};
    const kit::TessResult result = Tess2::tesselate(contours);
    const std::vector<Triangle> tris = triangles(result.vertices, result.elements);
    int32_t inside = 0;
    // A 59 by 59 grid: step 17 from offsets 3.37 and 5.13 keeps samples off the whole-number lines
    // where the rectangles' edges lie.
    for (double y = 3.37; y < 1000; y += 17.0)
    {
        for (double x = 5.13; x < 1000; x += 17.0)
        {
            const Point p{x, y};
            const bool expected = insideOdd(contours, p);
            // A sample counts as covered when any triangle contains it, so overlapping triangles
            // would not show here; the area tests catch those.
            const bool covered =
                std::any_of(tris.begin(), tris.end(), [&](const Triangle& t) { return t.contains(p); });
            EXPECT_EQ(covered, expected) << x << ", " << y;
            inside += expected ? 1 : 0;
        }
    }
    // Enough samples must fall inside for the comparison to mean something, and the centre,
    // crossed twice by the star's own strokes, must stay outside.
    EXPECT_GT(inside, 300);
    EXPECT_FALSE(insideOdd(contours, {500, 500}));
}

TEST(Tess2, NonFiniteCoordinatesNeverReachTheTessellator)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Dropping the NaN and infinite points leaves 0,0 100,0 100,100 0,100, a square of 10000; this
    // area comes out only if both points are removed before tessellation.
    EXPECT_NEAR(areaOf({{0, 0, nan, 5, 100, 0, inf, 0, 100, 100, 0, 100}}), 10000, 1e-6);
}

ShapeWithStyle styled(std::vector<FillStyle> fills, std::vector<LineStyle> lines, std::vector<ShapeRecord> records)
{
    ShapeWithStyle shape;
    shape.fillStyles.assign(fills.begin(), fills.end());
    shape.lineStyles.assign(lines.begin(), lines.end());
    shape.shapeRecords.assign(records.begin(), records.end());
    return shape;
}

// Moves the pen to (x, y) and selects fill style 0 and the line style. The tests pass 1 for a
// shape's first style, and std::nullopt leaves that style unset.
StyleChangeRecord start(int32_t x, int32_t y, std::optional<int32_t> fill, std::optional<int32_t> line = std::nullopt)
{
    StyleChangeRecord record;
    record.moveTo = StyleChangeRecord::MoveTo{x, y};
    record.fillStyle0 = fill;
    record.lineStyle = line;
    return record;
}

// A 100 by 100 square from the origin, written as relative edges whose deltas sum to zero, so the
// outline closes on its start point.
std::vector<ShapeRecord> squareRecords(std::optional<int32_t> fill, std::optional<int32_t> line)
{
    return {start(0, 0, fill, line),     StraightEdgeRecord{100, 0},  StraightEdgeRecord{0, 100},
            StraightEdgeRecord{-100, 0}, StraightEdgeRecord{0, -100}, EndShapeRecord{}};
}

FillStyle solid(Rgba color)
{
    FillStyle f;
    f.color = color;
    return f;
}

// width is the full stroke width: the stroke tests below expect 10, half of 20, on each side of
// the line.
LineStyle line(int32_t width, Rgba color = {0, 0, 0, 255})
{
    LineStyle l;
    l.width = width;
    l.color = color;
    return l;
}

TEST(ShapeReader, FillPiecesCarryTheirTrianglesAndColour)
{
    FillStyle linear;
    linear.type = FillStyleType::LinearGradient;
    // The gradient piece is expected to carry the second and third of these records as color0 and
    // color1, along with the matrix translate.
    linear.gradient.records = {{0, {1, 1, 1, 255}}, {128, {2, 2, 2, 255}}, {255, {3, 3, 3, 128}}};
    linear.gradientMatrix.translate = {7, 8};
    FillStyle single = linear;
    single.gradient.records.resize(1);
    FillStyle radial = linear;
    radial.type = FillStyleType::RadialGradient;
    FillStyle focal = linear;
    focal.type = FillStyleType::FocalRadialGradient;
    FillStyle bitmap;
    bitmap.type = FillStyleType::ClippedBitmap;

    struct Case
    {
        const char* what;
        FillStyle style;
        std::optional<Rgba> solidColor;
    };
    // Only the three-record linear gradient becomes a gradient piece; one record reads as opaque
    // black, and radial, focal and bitmap fills as fully transparent solids.
    const Case cases[] = {
        {"solid", solid({10, 20, 30, 40}), Rgba{10, 20, 30, 40}},
        {"linear, three records", linear, std::nullopt},
        {"linear, one record", single, Rgba{0, 0, 0, 255}},
        {"radial", radial, Rgba{0, 0, 0, 0}},
        {"focal", focal, Rgba{0, 0, 0, 0}},
        {"bitmap", bitmap, Rgba{0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ShapeWithStyle shape = styled({c.style}, {}, squareRecords(1, std::nullopt));
        // Fill index 1 picks the single style, so exactly one fill piece comes back.
        const auto info = ShapeReader::readShapeTags(shape, 9, 0.0, 0.1);
        ASSERT_EQ(info->colors.size(), 1u);
        if (c.solidColor)
        {
            ASSERT_NE(info->colors[0].solid(), nullptr);
            EXPECT_EQ(info->colors[0].solid()->color, *c.solidColor);
        }
        else
        {
            const auto* g = info->colors[0].gradient();
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->color0, (Rgba{2, 2, 2, 255}));
            EXPECT_EQ(g->color1, (Rgba{3, 3, 3, 128}));
            EXPECT_EQ(g->matrix.translate.x, 7);
        }
        const auto tris = triangles(info->vertexs[0], info->indexes[0]);
        double area = 0.0;
        for (const Triangle& t : tris)
        {
            area += t.area();
        }
        EXPECT_NEAR(area, 10000, 1e-6) << "transparent pieces keep their triangles";
        // vertexCount counts points, two doubles each, while indexCount counts indices.
        EXPECT_EQ(info->vertexCount, static_cast<int32_t>(info->vertexs[0].size() / 2));
        EXPECT_EQ(info->indexCount, static_cast<int32_t>(info->indexes[0].size()));
    }
}

TEST(ShapeReader, AFillWithoutAreaHoldsNoRoomForTriangles)
{
    // There and back along a line of many points: the room the tessellator reserved from them is given back.
    std::vector<ShapeRecord> flat = {start(0, 0, 1)};
    // Five hundred unit steps right, then one step back 500: the outline retraces itself and
    // encloses nothing.
    flat.insert(flat.end(), 500, StraightEdgeRecord{1, 0});
    flat.insert(flat.end(), {StraightEdgeRecord{-500, 0}, EndShapeRecord{}});
    const auto info = ShapeReader::readShapeTags(styled({solid({1, 2, 3, 255})}, {}, flat), 1, 0.0, 0.1);
    ASSERT_EQ(info->vertexs.size(), 1u);
    // Capacity, not size: the vectors must hold no storage at all.
    EXPECT_EQ(info->vertexs[0].capacity(), 0u);
    EXPECT_EQ(info->indexes[0].capacity(), 0u);
}

double distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// No fills and a single line style, so every piece returned is a stroke quad.
std::shared_ptr<ShapeInfo> strokeOf(std::vector<ShapeRecord> records, int32_t width = 20)
{
    const ShapeWithStyle shape = styled({}, {line(width, {9, 8, 7, 255})}, std::move(records));
    return ShapeReader::readShapeTags(shape, 1, 0.0, 0.1);
}

TEST(ShapeReader, StrokesAreQuadsWithMitredJoins)
{
    const double hw = 10.0;
    // Collinear: the join leaves both quads as they are, up to 32-bit precision.
    const auto straight =
        strokeOf({start(0, 0, {}, 1), StraightEdgeRecord{100, 0}, StraightEdgeRecord{100, 0}, EndShapeRecord{}});
    ASSERT_EQ(straight->vertexs.size(), 2u);
    EXPECT_EQ(straight->vertexCount, 8);
    EXPECT_EQ(straight->indexCount, 12);
    // With half-width 10, the first segment's quad runs along y = 10 and back along y = -10, with
    // points 0 and 3 at the start and points 1 and 2 at the end.
    const std::vector<double> firstQuad = {0, 10, 100, 10, 100, -10, 0, -10};
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(straight->vertexs[0][i], firstQuad[i], 1e-4);
    }
    // Two triangles per quad over its four local points; colors[1] belongs to the second segment's
    // quad.
    EXPECT_EQ(straight->indexes[0], (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(straight->colors[1].solid()->color, (Rgba{9, 8, 7, 255}));

    // A right angle: the mitre corner lies hw·√2 from the corner point, shared by both quads.
    const auto corner =
        strokeOf({start(0, 0, {}, 1), StraightEdgeRecord{100, 0}, StraightEdgeRecord{0, 100}, EndShapeRecord{}});
    const auto& a = corner->vertexs[0];
    const auto& b = corner->vertexs[1];
    // Points 1 and 2 are the quad's end corners; for a 90 degree turn each moves out to 10 times
    // √2, about 14.14, from (100, 0).
    EXPECT_NEAR(distance(100, 0, a[2], a[3]), hw * std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(distance(100, 0, a[4], a[5]), hw * std::sqrt(2.0), 1e-4);
    // The second quad's start corners, points 0 and 3, hold exactly the same doubles, so the two
    // quads meet without a gap.
    EXPECT_EQ(a[2], b[0]);
    EXPECT_EQ(a[3], b[1]);
    EXPECT_EQ(a[4], b[6]);
    EXPECT_EQ(a[5], b[7]);

    // A hairpin turns back by more than the limit: both quads stay square at the turn.
    const auto hairpin =
        strokeOf({start(0, 0, {}, 1), StraightEdgeRecord{100, 0}, StraightEdgeRecord{-100, 1}, EndShapeRecord{}});
    // The second edge turns back by about 179.4 degrees, yet point 1 stays at (100, 10), where an
    // unmitred quad would end.
    EXPECT_NEAR(hairpin->vertexs[0][2], 100, 1e-9);
    EXPECT_NEAR(hairpin->vertexs[0][3], 10, 1e-9);

    // A closed square gets four joins: every corner of every quad is a mitre.
    const auto square = strokeOf(squareRecords(std::nullopt, 1));
    ASSERT_EQ(square->vertexs.size(), 4u);
    const double corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (std::size_t q = 0; q < 4; ++q)
    {
        const auto& v = square->vertexs[q];
        for (std::size_t k = 0; k < 4; ++k)
        {
            // Points 0 and 3 sit at quad q's start corner, and points 1 and 2 at the next corner,
            // wrapping from the last edge back to (0, 0).
            const bool atStart = k == 0 || k == 3;
            const auto* c = corners[atStart ? q : (q + 1) % 4];
            EXPECT_NEAR(distance(c[0], c[1], v[2 * k], v[2 * k + 1]), hw * std::sqrt(2.0), 1e-3) << q << " " << k;
        }
    }
}

TEST(ShapeReader, DegenerateStrokesStayFinite)
{
    // A single point adds nothing; repeated points are dropped before the quads are built.
    const auto point = strokeOf({start(5, 5, {}, 1), EndShapeRecord{}});
    EXPECT_TRUE(point->vertexs.empty());
    EXPECT_EQ(point->vertexCount, 0);

    // Zero-length edges have no direction to offset along; once they are dropped, the two real
    // edges make two quads.
    const auto repeated = strokeOf({start(0, 0, {}, 1), StraightEdgeRecord{0, 0}, StraightEdgeRecord{100, 0},
                                    StraightEdgeRecord{0, 0}, StraightEdgeRecord{0, 100}, EndShapeRecord{}});
    ASSERT_EQ(repeated->vertexs.size(), 2u);
    EXPECT_EQ(repeated->vertexCount, 8);
    for (const auto& quad : repeated->vertexs)
    {
        for (double v : quad)
        {
            EXPECT_TRUE(std::isfinite(v));
        }
    }

    // Nor do they take room among the pieces, which the import counts as memory.
    std::vector<ShapeRecord> still = {start(0, 0, {}, 1)};
    // A thousand zero-length edges before one real edge still yield a single piece, and each
    // per-piece array has room for exactly one.
    still.insert(still.end(), 1000, StraightEdgeRecord{0, 0});
    still.insert(still.end(), {StraightEdgeRecord{100, 0}, EndShapeRecord{}});
    const auto one = strokeOf(still);
    EXPECT_EQ(one->vertexs.size(), 1u);
    EXPECT_EQ(one->vertexs.capacity(), 1u);
    EXPECT_EQ(one->indexes.capacity(), 1u);
    EXPECT_EQ(one->colors.capacity(), 1u);
}

TEST(ShapeReader, StyleIndicesPastTheirArraysWarnOncePerShape)
{
    std::vector<std::string> lines;
    // setTraceSink returns the sink it replaced, which is put back before any assertion can end
    // the test.
    auto previous = lang::setTraceSink([&](const std::string& text) { lines.push_back(text); });
    std::vector<ShapeRecord> records = squareRecords(3, 2);
    const std::vector<ShapeRecord> more = squareRecords(4, 1);
    records.insert(records.end() - 1, more.begin(), more.end() - 1);
    const ShapeWithStyle shape = styled({solid({1, 2, 3, 255})}, {line(20)}, records);
    const auto info = ShapeReader::readShapeTags(shape, 12, 0.0, 0.1);
    lang::setTraceSink(previous);

    ASSERT_EQ(lines.size(), 1u);
    // A single line covers both bad fill indices and the bad line index, and it names the shape id
    // passed above.
    EXPECT_NE(lines[0].find("shape 12"), std::string::npos);
    // Two transparent fill pieces (indices 3 and 4), no quads of line 2, four quads of line 1.
    ASSERT_EQ(info->colors.size(), 2u + 4u);
    EXPECT_EQ(info->colors[0].solid()->color, (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(info->colors[1].solid()->color, (Rgba{0, 0, 0, 0}));
    // The transparent piece still has its triangles.
    EXPECT_FALSE(info->indexes[0].empty());
    EXPECT_EQ(info->colors[2].solid()->color, (Rgba{0, 0, 0, 255}));
}

TEST(ShapeReader, PiecesComeGroupByGroupFillsBeforeStrokes)
{
    LineStyle withFill = line(40, {1, 1, 1, 255});
    withFill.isLineStyle2 = true;
    withFill.fillType = solid({5, 5, 5, 255});
    std::vector<ShapeRecord> records = squareRecords(1, 1);
    // Replacing the end record with a change that brings new styles starts a second group; its
    // indices 1 and 1 pick from the new arrays, not the first ones.
    StyleChangeRecord next = start(200, 0, 1, 1);
    next.newStyles = StyleChangeRecord::NewStyles{{solid({7, 7, 7, 255})}, {withFill}};
    records.back() = next;
    records.insert(records.end(), {StraightEdgeRecord{50, 0}, StraightEdgeRecord{0, 50}, StraightEdgeRecord{-50, 0},
                                   StraightEdgeRecord{0, -50}, EndShapeRecord{}});
    const ShapeWithStyle shape = styled({solid({3, 3, 3, 255})}, {line(20, {4, 4, 4, 255})}, records);
    const auto info = ShapeReader::readShapeTags(shape, 1, 0.0, 0.1);
    std::vector<int32_t> reds;
    int32_t vertexSum = 0;
    int32_t indexSum = 0;
    for (std::size_t i = 0; i < info->colors.size(); ++i)
    {
        reds.push_back(info->colors[i].solid()->color.r);
        vertexSum += static_cast<int32_t>(info->vertexs[i].size() / 2);
        indexSum += static_cast<int32_t>(info->indexes[i].size());
        for (int32_t index : info->indexes[i])
        {
            EXPECT_LT(index, static_cast<int32_t>(info->vertexs[i].size() / 2)) << "indices restart per piece";
        }
    }
    // LINESTYLE2 with a fill draws opaque black.
    EXPECT_EQ(reds, (std::vector<int32_t>{3, 4, 4, 4, 4, 7, 0, 0, 0, 0}));
    // The totals are sums over pieces, matching each piece's local counts.
    EXPECT_EQ(info->vertexCount, vertexSum);
    EXPECT_EQ(info->indexCount, indexSum);
}

// A circle as authoring tools draw it: 8 quadratic curves, controls on the circumscribed octagon.
void appendCircle(std::vector<ShapeRecord>& records, int32_t cx, int32_t cy, int32_t r)
{
    // Rounds to whole numbers, as the records hold integer deltas.
    const auto at = [](double radius, double angle) {
        return Point{std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle))};
    };
    records.push_back(start(cx + r, cy, 1));
    Point pen = at(r, 0.0);
    for (int32_t k = 0; k < 8; ++k)
    {
        // Controls sit at odd multiples of 22.5 degrees on radius r / cos(22.5 degrees), the
        // octagon around the circle, and anchors at multiples of 45 degrees. For r = 200 the first
        // control is (200, 83) and the first anchor (141, 141), giving deltas (0, 83) and (-59,
        // 58).
        const Point control = at(r / std::cos(M_PI / 8), (2 * k + 1) * M_PI / 8);
        // The last anchor is taken at angle 0 exactly, the rounded start point, so the rounded
        // deltas sum to zero and the circle closes.
        const Point anchor = k == 7 ? at(r, 0.0) : at(r, (k + 1) * M_PI / 4);
        records.push_back(
            CurvedEdgeRecord{static_cast<int32_t>(control.x - pen.x), static_cast<int32_t>(control.y - pen.y),
                             static_cast<int32_t>(anchor.x - control.x), static_cast<int32_t>(anchor.y - control.y)});
        // The pen follows the rounded points, so rounding never builds up along the circle.
        pen = anchor;
    }
}

// Shoelace formula over the points, where the modulo adds the closing edge and the absolute value
// makes either orientation positive.
double polygonArea(const Segment& contour)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i)
    {
        const Point& p = contour[i];
        const Point& q = contour[(i + 1) % contour.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2.0;
}

// Sums over every piece, since each piece's indices refer only to its own vertices.
double triangleArea(const ShapeInfo& info)
{
    double area = 0.0;
    for (std::size_t piece = 0; piece < info.vertexs.size(); ++piece)
    {
        for (const Triangle& t : triangles(info.vertexs[piece], info.indexes[piece]))
        {
            area += t.area();
        }
    }
    return area;
}

TEST(ShapeReader, OrdinaryFillsOfManyPointsImportCoveringExactlyTheirArea)
{
    // The game's tolerance and curve scale; each fill in a file of its own size, budget and all.
    struct Case
    {
        const char* what;
        std::vector<ShapeRecord> records;
        std::size_t fileSize;
        double expectedArea;
    };
    std::vector<Case> cases;
    for (int32_t dots : {100, 400})
    {
        Case c{dots == 100 ? "100 dots of 8 curves" : "400 dots of 8 curves", {}, 48u * dots, 0.0};
        for (int32_t i = 0; i < dots; ++i)
        {
            // Rows of 20 dots 1000 apart with radii 200 to 440 in steps of 40; the widest is 880
            // across, so no two dots overlap and their areas simply add.
            appendCircle(c.records, (i % 20) * 1000, (i / 20) * 1000, 200 + (i % 7) * 40);
            c.expectedArea += M_PI * std::pow(200 + (i % 7) * 40, 2);
        }
        cases.push_back(std::move(c));
    }
    // A ground line of 50,000 points over a straight bottom, as one run of straight edges.
    Case ground{"a ground of 50,000 points", {start(0, 0, 1)}, 200000, 0.0};
    int32_t y = 0;
    // Each point steps 20 to the right and the height stays within 3000 ± 1300, so every point is
    // above the bottom and the outline never crosses itself.
    for (int32_t i = 1; i < 50000; ++i)
    {
        const auto next =
            static_cast<int32_t>(std::lround(3000 + 1000 * std::sin(i * 0.01) + 300 * std::sin(i * 0.37)));
        ground.records.push_back(StraightEdgeRecord{20, next - y});
        y = next;
    }
    // Down to y = 0 at x = 20 · 49999, then straight back to the start.
    ground.records.insert(ground.records.end(), {StraightEdgeRecord{0, -y}, StraightEdgeRecord{-20 * 49999, 0}});
    cases.push_back(std::move(ground));
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.records.push_back(EndShapeRecord{});
        const ShapeWithStyle shape = styled({solid({1, 2, 3, 255})}, {}, c.records);
        ImportBudget budget(c.fileSize);
        const std::vector<GroupProxy> groups = ShapeReader::readPaths(shape, 2.0, 0.1, &budget);
        double contourArea = 0.0;
        for (const Segment& contour : groups.at(0).paths.at(0))
        {
            contourArea += polygonArea(contour);
        }
        const auto info = ShapeReader::buildShapeInfo(groups, 1, &budget);
        // The triangles must cover the flattened contours to one part in a billion; with no
        // overlaps between contours, their polygon areas add up to the odd-rule area.
        EXPECT_NEAR(triangleArea(*info), contourArea, contourArea * 1e-9);
        if (c.expectedArea > 0.0)
        {
            // A looser bound, since flattening curves into straight pieces loses a little area.
            EXPECT_NEAR(contourArea, c.expectedArea, c.expectedArea * 0.01) << "the dots flatten to circles";
        }
    }
}

} // namespace
} // namespace extraSwf::swfDecoder
