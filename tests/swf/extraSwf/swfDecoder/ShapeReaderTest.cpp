#include "extraSwf/swfDecoder/ShapeReader.h"

#include "extraSwf/swfDecoder/format/RecordReader.h"
#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"
#include "extraSwf/swfDecoder/kit/PolyTools.h"
#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"
#include "extraSwf/swfDecoder/kit/SegmentDistance.h"
#include "lang/Error.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace extraSwf::swfDecoder
{
namespace
{

using namespace format;
using kit::Point;

StyleChangeRecord change(std::optional<std::pair<int32_t, int32_t>> move, std::optional<int32_t> fill0,
                         std::optional<int32_t> fill1 = std::nullopt, std::optional<int32_t> line = std::nullopt)
{
    StyleChangeRecord record;
    if (move)
    {
        record.moveTo = StyleChangeRecord::MoveTo{move->first, move->second};
    }
    record.fillStyle0 = fill0;
    record.fillStyle1 = fill1;
    record.lineStyle = line;
    return record;
}

ShapeWithStyle shapeOf(std::vector<ShapeRecord> records)
{
    ShapeWithStyle shape;
    shape.fillStyles.resize(3);
    shape.lineStyles.resize(2);
    shape.shapeRecords.assign(records.begin(), records.end());
    return shape;
}

const Segment& onlySegment(const Path& path)
{
    EXPECT_EQ(path.size(), 1u);
    return path.at(0);
}

// Every dropped point lies within epsilon of the kept segment around it.
void expectWithin(const Segment& points, const Segment& kept, double epsilon)
{
    std::size_t next = 0;
    for (const Point& p : points)
    {
        if (next < kept.size() && p == kept[next])
        {
            ++next;
            continue;
        }
        ASSERT_GT(next, 0u);
        ASSERT_LT(next, kept.size());
        EXPECT_LE(kit::PolyTools::distanceToSegment(p, kept[next - 1], kept[next]), epsilon);
    }
    EXPECT_EQ(next, kept.size()) << "the kept points are a subsequence";
}

TEST(ShapeReader, OnlyAnEndRecordGivesOneEmptyGroup)
{
    const ShapeWithStyle shape = shapeOf({EndShapeRecord{}});
    const auto groups = ShapeReader::readPaths(shape, 0.0, 0.1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].paths.empty());
    EXPECT_TRUE(groups[0].lines.empty());
    EXPECT_EQ(groups[0].fillStyles, &shape.fillStyles);
    const auto info = ShapeReader::buildShapeInfo(groups, 3);
    EXPECT_EQ(info->id, 3);
    EXPECT_TRUE(info->vertexs.empty() && info->indexes.empty() && info->colors.empty());
    EXPECT_EQ(info->vertexCount, 0);
    EXPECT_EQ(info->indexCount, 0);
}

TEST(ShapeReader, AnEdgeIsRecordedForEveryActiveStyleAndFillOneReversed)
{
    const ShapeWithStyle shape =
        shapeOf({change({{0, 0}}, 1, 2, 1), StraightEdgeRecord{10, 0}, StraightEdgeRecord{0, 10}, EndShapeRecord{}});
    // Kept whole, and simplified (the corner lies 7.1 twips off the line between the ends): each style gets the same
    // points.
    const struct
    {
        double epsilon;
        Segment forward;
    } cases[] = {{0.0, {{0, 0}, {10, 0}, {10, 10}}}, {8.0, {{0, 0}, {10, 10}}}};
    for (const auto& [epsilon, forward] : cases)
    {
        SCOPED_TRACE(epsilon);
        const auto groups = ShapeReader::readPaths(shape, epsilon, 0.1);
        const GroupProxy& g = groups.at(0);
        EXPECT_EQ(g.materialsId, (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(g.linesId, std::vector<int32_t>{1});
        const Segment backward(forward.rbegin(), forward.rend());
        EXPECT_EQ(onlySegment(g.paths[0]), forward);
        EXPECT_EQ(onlySegment(g.paths[1]), backward);
        EXPECT_EQ(onlySegment(g.lines[0]), forward);
    }
}

TEST(ShapeReader, SegmentsMeetingEndToStartAreMerged)
{
    // A square drawn one edge a segment (a style change with only a move-to between them) closes into
    // one contour of five points, first equal to last.
    const ShapeWithStyle square =
        shapeOf({change({{0, 0}}, 1), StraightEdgeRecord{100, 0}, change({{100, 0}}, {}), StraightEdgeRecord{0, 100},
                 change({{100, 100}}, {}), StraightEdgeRecord{-100, 0}, change({{0, 100}}, {}),
                 StraightEdgeRecord{0, -100}, EndShapeRecord{}});
    const Segment contour = onlySegment(ShapeReader::readPaths(square, 0.0, 0.1).at(0).paths.at(0));
    EXPECT_EQ(contour, (Segment{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));

    std::vector<Path> paths = {{{{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}, {}, {{7, 7}}}};
    ShapeReader::mergePaths(paths);
    ASSERT_EQ(paths[0].size(), 2u);
    EXPECT_EQ(paths[0][0], (Segment{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(paths[0][1], (Segment{{7, 7}}));
}

// The items whose mark is set, in order.
template <class Item> std::vector<Item> marked(const std::vector<Item>& items, const std::vector<bool>& marks)
{
    std::vector<Item> kept;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (marks[i])
        {
            kept.push_back(items[i]);
        }
    }
    return kept;
}

// The joining of runs by a search of every pair: each run in turn goes before the first other run, by index,
// that starts where it ends, else after the first that ends where it starts.
Path pairwiseJoin(Path runs)
{
    std::vector<bool> alive(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        alive[i] = !runs[i].empty();
    }
    const auto firstOther = [&](std::size_t j, auto meets)
    {
        for (std::size_t k = 0; k < runs.size(); ++k)
        {
            if (k != j && alive[k] && meets(runs[k]))
            {
                return k;
            }
        }
        return runs.size();
    };
    for (std::size_t j = 0; j < runs.size(); ++j)
    {
        if (!alive[j])
        {
            continue;
        }
        const Segment& run = runs[j];
        const std::size_t before = firstOther(j, [&](const Segment& other) { return other.front() == run.back(); });
        const std::size_t after = firstOther(j, [&](const Segment& other) { return other.back() == run.front(); });
        if (before == runs.size() && after == runs.size())
        {
            continue;
        }
        alive[j] = false;
        Segment& other = runs[std::min(before, after)];
        if (before <= after)
        {
            other.insert(other.begin(), run.begin(), run.end() - 1);
        }
        else
        {
            other.insert(other.end(), run.begin() + 1, run.end());
        }
    }
    return marked(runs, alive);
}

TEST(ShapeReader, RunsAreJoinedAsASearchOfEveryPairJoinsThem)
{
    // Runs between the nine points of a grid, so that many meet at each point, closed loops among them; as
    // many as a few paths have and as many as a large one has.
    uint32_t seed = 7;
    const auto next = [&seed](uint32_t below)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (const std::size_t count : {2, 5, 31, 32, 33, 300})
    {
        Path runs;
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto gridPoint = [&] { return Point{double(next(3)), double(next(3))}; };
            Segment& run = runs.emplace_back();
            run.push_back(gridPoint());
            for (uint32_t inner = next(3); inner > 0; --inner)
            {
                run.push_back({100.0 + double(i), double(inner)});
            }
            run.push_back(gridPoint());
        }
        std::vector<Path> paths = {runs};
        ShapeReader::mergePaths(paths);
        EXPECT_EQ(paths[0], pairwiseJoin(runs)) << count << " runs";
    }
}

TEST(ShapeReader, StyleSlotsFollowTheStyleChanges)
{
    struct Case
    {
        const char* what;
        std::vector<ShapeRecord> records;
        std::size_t fillPaths;
        std::size_t points;
    };
    const Case cases[] = {
        {"fill index 0 deactivates the slot",
         {change({{0, 0}}, 1), StraightEdgeRecord{5, 0}, change({}, 0), StraightEdgeRecord{5, 0}, EndShapeRecord{}},
         1,
         2},
        {"edges before any style are not recorded",
         {change({{0, 0}}, {}), StraightEdgeRecord{5, 0}, EndShapeRecord{}},
         0,
         0},
        {"a style change without content changes nothing",
         {change({{0, 0}}, 1), StraightEdgeRecord{5, 0}, StyleChangeRecord{}, StraightEdgeRecord{5, 0},
          EndShapeRecord{}},
         1,
         3},
        {"segments in progress without an end record are lost", {change({{0, 0}}, 1), StraightEdgeRecord{5, 0}}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ShapeWithStyle shape = shapeOf(c.records);
        const GroupProxy g = ShapeReader::readPaths(shape, 0.0, 0.1).at(0);
        ASSERT_EQ(g.paths.size(), c.fillPaths);
        if (c.fillPaths > 0)
        {
            EXPECT_EQ(onlySegment(g.paths[0]).size(), c.points);
        }
    }
}

TEST(ShapeReader, NewStylesStartAGroupThatUsesTheRecordsOwnMoveAndStyles)
{
    // The hand-computed shape of the reader's tests: red square edge, then new styles with a move to
    // (20, 20) and fill style 1 of the new arrays, then an edge down.
    const std::vector<uint8_t> bytes = {0x01, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x0C, 0xA0, 0x07, 0x4A,
                                        0x80, 0x26, 0x65, 0x14, 0x80, 0x01, 0x00, 0x00, 0xFF, 0x00, 0x01,
                                        0x14, 0x00, 0x00, 0x00, 0xFF, 0x11, 0xD2, 0x02, 0x80, 0x00};
    ByteReader in(bytes, "shape");
    const ShapeWithStyle shape = RecordReader::readShapeWithStyle(in, 2);
    const auto groups = ShapeReader::readPaths(shape, 0.0, 0.1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(onlySegment(groups[0].paths.at(0)), (Segment{{0, 0}, {20, 0}}));
    ASSERT_EQ(groups[1].materialsId, std::vector<int32_t>{1});
    EXPECT_EQ(groups[1].fillStyles->at(0).color, (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(onlySegment(groups[1].paths.at(0)), (Segment{{20, 20}, {20, 40}}));
    EXPECT_TRUE(groups[1].lines.empty());
}

TEST(ShapeReader, CurveFlatteningPointCounts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        Point p0, c, a;
        double scale;
        int32_t n;
    };
    const Case cases[] = {
        {"straight, chord and hull 200", {0, 0}, {100, 0}, {200, 0}, 0.1, 20},
        {"one point", {0, 0}, {100, 0}, {200, 0}, 0.0075, 1},
        {"below one point", {0, 0}, {100, 0}, {200, 0}, 0.004, 0},
        {"sharp bend: about chord / 2", {0, 0}, {1000, 0}, {10, 0}, 1.0, 5},
        {"back to the start", {0, 0}, {100, 100}, {0, 0}, 0.1, 0},
        {"three equal points", {5, 5}, {5, 5}, {5, 5}, 0.1, 0},
        {"negative scale", {0, 0}, {100, 0}, {200, 0}, -1.0, 0},
        {"scale not a number", {0, 0}, {100, 0}, {200, 0}, nan, 0},
        {"infinite scale", {0, 0}, {100, 0}, {200, 0}, std::numeric_limits<double>::infinity(), 0},
        {"capped", {0, 0}, {100, 0}, {200, 0}, 1e12, ShapeReader::maxCurvePoints},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapeReader::curvePointCount(c.p0, c.c, c.a, c.scale), c.n);
    }
    EXPECT_DOUBLE_EQ(ShapeReader::curveRatio({0, 0}, {100, 0}, {200, 0}), 200.0);
    EXPECT_EQ(ShapeReader::LERP(2.0, 4.0, 0.25), 2.5);
}

TEST(ShapeReader, CurvesAreSampledAtIOverNPlusTwoThenTheAnchor)
{
    // A straight "curve" with its control point in the middle moves along x at 200 t.
    const ShapeWithStyle shape =
        shapeOf({change({{0, 0}}, 1), CurvedEdgeRecord{100, 0, 100, 0}, StraightEdgeRecord{0, 7}, EndShapeRecord{}});
    const Segment s = onlySegment(ShapeReader::readPaths(shape, 0.0, 0.1).at(0).paths.at(0));
    ASSERT_EQ(s.size(), 1u + 20u + 1u + 1u);
    for (int32_t i = 1; i <= 20; ++i)
    {
        EXPECT_NEAR(s[static_cast<std::size_t>(i)].x, 200.0 * i / 22.0, 1e-9);
        EXPECT_EQ(s[static_cast<std::size_t>(i)].y, 0.0);
    }
    EXPECT_EQ(s[21], (Point{200, 0}));
    EXPECT_EQ(s[22], (Point{200, 7})) << "the pen moved by both deltas";

    const ShapeWithStyle one = shapeOf({change({{0, 0}}, 1), CurvedEdgeRecord{100, 0, 100, 0}, EndShapeRecord{}});
    const Segment third = onlySegment(ShapeReader::readPaths(one, 0.0, 0.0075).at(0).paths.at(0));
    ASSERT_EQ(third.size(), 3u);
    EXPECT_NEAR(third[1].x, 200.0 / 3.0, 1e-9);
}

TEST(ShapeReader, SimplificationKeepsEndsAndClosedLoops)
{
    // A near-straight run with a bump of 2 twips: gone at epsilon 4, kept at 0, for fills and lines alike.
    const ShapeWithStyle shape =
        shapeOf({change({{0, 0}}, 1, {}, 1), StraightEdgeRecord{50, 2}, StraightEdgeRecord{50, -2}, EndShapeRecord{}});
    const GroupProxy kept = ShapeReader::readPaths(shape, 0.0, 0.1).at(0);
    const GroupProxy simplified = ShapeReader::readPaths(shape, 4.0, 0.1).at(0);
    EXPECT_EQ(onlySegment(kept.paths[0]).size(), 3u);
    EXPECT_EQ(onlySegment(simplified.paths[0]), (Segment{{0, 0}, {100, 0}}));
    EXPECT_EQ(onlySegment(simplified.lines[0]), (Segment{{0, 0}, {100, 0}}));

    // Ends that coincide measure the distance to that point: the loop keeps its far corners.
    const Segment loop = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    EXPECT_EQ(kit::RamerDouglasPeucker::simplify(loop, 4.0), loop);

    // Every dropped point of a long wiggle lies within epsilon of the kept line around it.
    Segment wiggle;
    for (int32_t i = 0; i < 3000; ++i)
    {
        wiggle.push_back({i * 3.0, std::sin(i * 0.05) * 40.0 + (i % 2) * 3.0});
    }
    const Segment thin = kit::RamerDouglasPeucker::simplify(wiggle, 4.0);
    EXPECT_LT(thin.size(), wiggle.size() / 4);
    expectWithin(wiggle, thin, 4.0);
    EXPECT_EQ(kit::RamerDouglasPeucker::simplify(wiggle, 100.0).size(), 2u);
}

TEST(SegmentDistance, APairMeasuresEachPointAsItIsMeasuredAlone)
{
    struct Case
    {
        const char* name;
        Point a, b;
    };
    const Case cases[] = {
        {"along x", {0, 0}, {100, 0}},
        {"slanted, far from the origin", {123456.7, -98765.4}, {123999.1, -97000.3}},
        {"a point", {5, 5}, {5, 5}},
        {"negative zero", {-0.0, 0.0}, {0.0, -0.0}},
        {"very short", {1e6, 1e6}, {1e6 + 1e-9, 1e6}},
    };
    // Before the start, inside, past the end, on the line, at the ends, far off.
    const Point points[] = {{-50, 3},
                            {50, 0.25},
                            {150, -7},
                            {1e6, 1e6},
                            {0, 0},
                            {100, 0},
                            {-0.0, -0.0},
                            {123700.2, -98000},
                            {1e6 + 5e-10, 1e6 + 1},
                            {5, 5},
                            {0.1, 1e-300},
                            {-3e9, 7e8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const kit::SegmentDistance chord(c.a, c.b);
        for (const Point& p : points)
        {
            for (const Point& q : points)
            {
                const kit::SegmentDistance::Pair both = chord.squaredTo(p, q);
                EXPECT_EQ(std::bit_cast<uint64_t>(both[0]), std::bit_cast<uint64_t>(chord.squaredTo(p)));
                EXPECT_EQ(std::bit_cast<uint64_t>(both[1]), std::bit_cast<uint64_t>(chord.squaredTo(q)));
                EXPECT_EQ(std::bit_cast<uint64_t>(chord.squaredTo(p)),
                          std::bit_cast<uint64_t>(kit::PolyTools::squaredDistanceToSegment(p, c.a, c.b)));
            }
        }
    }
}

// Ramer-Douglas-Peucker as a plain scan, one distance at a time, with the same move of splits to the middle.
Segment plainSimplification(const Segment& points, double epsilon)
{
    if (points.size() < 3)
    {
        return points;
    }
    const double limit = epsilon * epsilon;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    const auto n = static_cast<int64_t>(points.size());
    int64_t budget = 2 * n * std::bit_width(static_cast<uint64_t>(n));
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, points.size() - 1}};
    while (!ranges.empty())
    {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        double farthest = -1.0;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i)
        {
            const double d = kit::PolyTools::squaredDistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        budget -= static_cast<int64_t>(last - first);
        if (index != first && farthest > limit)
        {
            const std::size_t quarter = (last - first) / 4;
            if (budget < 0 && (index - first < quarter || last - index < quarter))
            {
                index = first + (last - first) / 2;
            }
            keep[index] = true;
            ranges.emplace_back(first, index);
            ranges.emplace_back(index, last);
        }
    }
    return marked(points, keep);
}

TEST(RamerDouglasPeucker, KeepsThePointsOfAPlainScanWithOneScratchForAll)
{
    // Random runs of every length up to 300, odd and even; runs whose maxima tie at even and odd places (equal arcs,
    // a square wave), some long enough to move their splits to the middle; closed loops. One scratch serves them all,
    // longer and shorter runs in turn.
    std::vector<Segment> runs;
    uint64_t state = 58;
    auto random = [&state]
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 40) / static_cast<double>(1 << 24);
    };
    for (int32_t length = 1; length <= 300; ++length)
    {
        Segment run;
        for (int32_t i = 0; i < length; ++i)
        {
            run.push_back({std::round(i * 20 + random() * 40), std::round(random() * 30 * std::sin(i * 0.3))});
        }
        runs.push_back(run);
    }
    for (const int32_t arcs : {3, 40, 400})
    {
        Segment equal;
        Segment square;
        for (int32_t i = 0; i < arcs * 10; ++i)
        {
            equal.push_back({i * 5.0, 10.0 * std::sin((i % 10) * M_PI / 10.0)});
            square.push_back({i * 5.0, (i / 2) % 2 == 0 ? 0.0 : 8.0});
        }
        equal.push_back({arcs * 50.0, 0.0});
        runs.push_back(equal);
        runs.push_back(square);
    }
    Segment loop;
    for (int32_t i = 0; i < 64; ++i)
    {
        loop.push_back({std::cos(i * M_PI / 32) * 500, std::sin(i * M_PI / 32) * 500});
    }
    loop.push_back(loop.front());
    runs.push_back(loop);

    kit::RamerDouglasPeucker::Scratch scratch;
    for (const double epsilon : {0.5, 2.0, 4.0})
    {
        for (std::size_t k = 0; k < runs.size(); ++k)
        {
            const Segment& run = runs[(k * 7) % runs.size()];
            SCOPED_TRACE(::testing::Message() << run.size() << " points at " << epsilon);
            Segment kept = run;
            kept.resize(kit::RamerDouglasPeucker::simplifyInPlace(kept, epsilon, scratch));
            EXPECT_EQ(kept, plainSimplification(run, epsilon));
        }
    }
}

TEST(ShapeReader, ARowOfEqualArcsIsSimplifiedWithinEpsilon)
{
    // Every arc is as high as the others, so each split at the first farthest point would peel one arc.
    Segment arcs;
    for (int32_t arc = 0; arc < 2000; ++arc)
    {
        for (int32_t i = 0; i < 50; ++i)
        {
            arcs.push_back({arc * 50.0 + i, 10.0 * std::sin(i * M_PI / 50.0)});
        }
    }
    arcs.push_back({100000.0, 0.0});
    const Segment thin = kit::RamerDouglasPeucker::simplify(arcs, 1.0);
    EXPECT_EQ(thin.front(), arcs.front());
    EXPECT_EQ(thin.back(), arcs.back());
    EXPECT_LT(thin.size(), arcs.size() / 3);
    expectWithin(arcs, thin, 1.0);
}

TEST(ShapeReader, FlattenedPointsAreCountedAndBounded)
{
    // Each curve of chord 100,000 twips gives the most points a curve may have, for two active styles.
    const CurvedEdgeRecord longCurve{50000, 0, 50000, 0};
    std::vector<ShapeRecord> records = {change({{0, 0}}, 1, {}, 1)};
    records.insert(records.end(), 3, longCurve);
    records.push_back(EndShapeRecord{});
    ImportBudget budget(1000);
    const auto groups = ShapeReader::readPaths(shapeOf(records), 0.0, 0.1, &budget);
    const int64_t perCurve = ShapeReader::maxCurvePoints + 1;
    EXPECT_EQ(budget.spent(ImportBudget::Cost::FlattenedPoints), 2 * 3 * perCurve);
    EXPECT_EQ(budget.spent(ImportBudget::Cost::MeshPoints), 2 * (3 * perCurve + 1)) << "nothing simplified";

    // Edges walked with no style selected cost one each, however long.
    ImportBudget unstyled(1000);
    ShapeReader::readPaths(shapeOf({change({{0, 0}}, 0), longCurve, StraightEdgeRecord{5, 5}, EndShapeRecord{}}), 0.0,
                           0.1, &unstyled);
    EXPECT_EQ(unstyled.spent(ImportBudget::Cost::FlattenedPoints), 2);

    // A small file cannot hold a shape that flattens to more than its allowance.
    std::vector<ShapeRecord> huge = {change({{0, 0}}, 1)};
    huge.insert(huge.end(),
                ImportBudget::allowances[static_cast<std::size_t>(ImportBudget::Cost::FlattenedPoints)] / perCurve + 1,
                longCurve);
    EXPECT_THROW(ShapeReader::readPaths(shapeOf(huge), 4.0, 0.1, &budget), lang::Error);
}

TEST(EdgeCrossings, CountsEdgesThatCrossInsideBoth)
{
    // One count after another, as the import's fills are counted.
    kit::EdgeCrossings crossings;
    const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
    const std::vector<double> bowtie = {0, 0, 10, 10, 10, 0, 0, 10};
    const std::vector<double> pentagram = {0, 10, 6, -8, -9, 3, 9, 3, -6, -8};
    // Shares the square's corner and runs along its edge: touching is no crossing.
    const std::vector<double> touching = {10, 10, 20, 10, 20, 20};
    const std::vector<double> across = {5, -5, 5, 15, 6, 15};
    const int64_t many = 1000000;
    EXPECT_EQ(crossings.count({square}, many).crossings, 0);
    EXPECT_EQ(crossings.count({bowtie}, many).crossings, 1);
    EXPECT_EQ(crossings.count({pentagram}, many).crossings, 5);
    EXPECT_EQ(crossings.count({square, touching}, many).crossings, 0);
    EXPECT_EQ(crossings.count({square, across}, many).crossings, 4) << "two edges through two sides";
    EXPECT_LE(crossings.count({pentagram}, 1).crossings, 1 + 2)
        << "the count stops after the first step past its limit, which compares two pairs";

    // A grid of n by n lines, drawn as one zigzag each way, crosses n * n times: with few lines active at once
    // and with many.
    for (const int32_t n : {20, 40})
    {
        std::vector<double> rows;
        std::vector<double> columns;
        for (int32_t i = 0; i < n; ++i)
        {
            const double a = i % 2 == 0 ? -1.0 : 5.0 * n + 1;
            const double b = i % 2 == 0 ? 5.0 * n + 1 : -1.0;
            rows.insert(rows.end(), {a, 5.0 * i + 0.5, b, 5.0 * i + 0.5});
            columns.insert(columns.end(), {5.0 * i + 0.3, a, 5.0 * i + 0.3, b});
        }
        EXPECT_EQ(crossings.count({rows, columns}, many).crossings, n * n) << n << " by " << n;
    }

    // Rings of many points, as drawn contours are: one inside another opens over the outer one's two edges, and
    // two that overlap cross twice.
    const auto ring = [](double x, double radius)
    {
        std::vector<double> points;
        for (int32_t i = 0; i < 64; ++i)
        {
            const double angle = 2 * std::numbers::pi * i / 64;
            points.insert(points.end(), {x + radius * std::cos(angle), radius * std::sin(angle)});
        }
        return points;
    };
    const auto nested = crossings.count({ring(0, 10), ring(0, 5)}, many);
    EXPECT_EQ(nested.crossings, 0);
    EXPECT_EQ(nested.sweepSteps, 2 * 64 + 2 * 64 + 2) << "two turns of each ring, and the inner ring's opening";
    EXPECT_EQ(crossings.count({ring(0, 10), ring(12, 5)}, many).crossings, 2);

    // The steps grow with a contour's turns in x times its length, and with the edges under each opening.
    std::vector<double> meander;
    for (int32_t i = 0; i < 100; ++i)
    {
        meander.insert(meander.end(), {0.0, 10.0 * i, 1000.0, 10.0 * i, 1000.0, 10.0 * i + 5, 0.0, 10.0 * i + 5});
    }
    const int64_t meanderSteps = crossings.count({meander}, many).sweepSteps;
    EXPECT_GE(meanderSteps, 200 * 400);
    EXPECT_LE(crossings.count({square}, many).sweepSteps, 2 * 4);

    // Through a budget, a fill whose edges cross more than it allows is refused before tessellation.
    ImportBudget budget(100);
    budget.spend(ImportBudget::Cost::EdgeCrossings, budget.limit(ImportBudget::Cost::EdgeCrossings) - 4);
    std::vector<ShapeRecord> star = {change({{0, 10}}, 1)};
    for (std::size_t i = 2; i < pentagram.size(); i += 2)
    {
        star.push_back(StraightEdgeRecord{static_cast<int32_t>(pentagram[i] - pentagram[i - 2]),
                                          static_cast<int32_t>(pentagram[i + 1] - pentagram[i - 1])});
    }
    star.push_back(StraightEdgeRecord{static_cast<int32_t>(pentagram[0] - pentagram[8]),
                                      static_cast<int32_t>(pentagram[1] - pentagram[9])});
    star.push_back(EndShapeRecord{});
    EXPECT_THROW(ShapeReader::readShapeTags(shapeOf(star), 1, 0.0, 0.1, &budget), lang::Error);
}

TEST(EdgeCrossings, AContourThatTurnsTwiceCountsAsTheSweepCountsIt)
{
    // A contour that turns twice in x is counted by walking its two chains; with a point repeated, which the
    // count drops, it goes through the sweep. Both must give the same count.
    struct Case
    {
        const char* what;
        std::vector<double> contour;
        int64_t crossings;
        bool stepsPastTurns;
    };
    const Case cases[] = {
        {"a convex fill", {0, 0, 10, -5, 20, 0, 10, 5}, 0, false},
        {"a closing point that repeats the first", {0, 0, 10, -5, 20, 0, 10, 5, 0, 0}, 0, false},
        {"vertical edges", {0, 0, 0, 10, 10, 10, 10, 0}, 0, false},
        {"a spike of two points", {0, 0, 10, 3}, 0, false},
        {"chains that cross", {0, 0, 10, 10, 10, 0, 0, 10}, 1, true},
        {"chains that cross at a point of both", {0, 0, 5, 3, 10, 0, 20, -5, 30, 0, 20, 5, 10, 0, 5, -3}, 0, false},
        {"a point of one chain inside an edge of the other", {0, 0, 10, 0, 20, 0, 10, -5, 5, 0}, 0, true},
        {"a contour that turns four times", {0, 0, 30, 0, 30, 10, 20, 10, 20, 5, 10, 5, 10, 10, 0, 10}, 0, true},
    };
    kit::EdgeCrossings crossings;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<double> repeated = c.contour;
        repeated.insert(repeated.begin() + 2, {c.contour[2], c.contour[3]});
        const auto walked = crossings.count({c.contour}, 1000000);
        const auto swept = crossings.count({repeated}, 1000000);
        EXPECT_EQ(walked.crossings, c.crossings);
        EXPECT_EQ(swept.crossings, c.crossings);
        EXPECT_EQ(walked.sweepSteps, swept.sweepSteps);
        const bool closed = c.contour[0] == c.contour.end()[-2] && c.contour[1] == c.contour.end()[-1];
        const auto points = static_cast<int64_t>(c.contour.size() / 2) - (closed ? 1 : 0);
        EXPECT_EQ(walked.sweepSteps > 2 * points, c.stepsPastTurns) << "two turns step twice through the points";
    }
}

} // namespace
} // namespace extraSwf::swfDecoder
