#include "extraSwf/swfDecoder/ShapeReader.h"

#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"
#include "extraSwf/swfDecoder/kit/PolyTools.h"
#include "extraSwf/swfDecoder/kit/RamerDouglasPeucker.h"
#include "extraSwf/swfDecoder/kit/Tess2.h"
#include "kha/math/FastVector2.h"
#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory_resource>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace extraSwf::swfDecoder
{

namespace
{

using format::CurvedEdgeRecord;
using format::EndShapeRecord;
using format::StraightEdgeRecord;
using format::StyleChange;
using format::StyleChangeRecord;
using kit::Point;

// A run of points in one of the walk's buffers, read backwards when reversed.
struct Run
{
    std::span<const Point> points;
    bool reversed = false;

    Point front() const { return reversed ? points.back() : points.front(); }
    Point back() const { return reversed ? points.front() : points.back(); }

    // Its points but the first `skip`, in its order, after those of out.
    void appendTo(Segment& out, std::size_t skip) const
    {
        if (reversed)
        {
            out.insert(out.end(), points.rbegin() + static_cast<std::ptrdiff_t>(skip), points.rend());
        }
        else
        {
            out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(skip), points.end());
        }
    }
};

using RunEnd = std::tuple<double, double, std::size_t>;

// The runs of a path whose current first (or last) point is a given point, ordered by point, then by index.
using RunEnds = std::pmr::set<RunEnd>;

// The same set in a sorted vector: cheaper than a tree for the few runs that most paths have.
class FewRunEnds
{
public:
    explicit FewRunEnds(std::pmr::memory_resource* memory) : mEnds(memory) {}

    auto lower_bound(const RunEnd& end) const { return std::lower_bound(mEnds.begin(), mEnds.end(), end); }
    auto end() const { return mEnds.end(); }

    void emplace(double x, double y, std::size_t run)
    {
        const RunEnd added{x, y, run};
        const auto at = lower_bound(added);
        if (at == mEnds.end() || *at != added)
        {
            mEnds.insert(at, added);
        }
    }

    void erase(const RunEnd& removed)
    {
        const auto at = lower_bound(removed);
        if (at != mEnds.end() && *at == removed)
        {
            mEnds.erase(at);
        }
    }

private:
    std::pmr::vector<RunEnd> mEnds;
};

// Paths of up to this many runs keep their ends in FewRunEnds.
constexpr std::size_t fewRuns = 32;

constexpr std::size_t noRun = SIZE_MAX;

// The lowest index but `except` of the runs with an end at p, or noRun.
template <class Ends> std::size_t firstRunAt(const Ends& ends, const Point& p, std::size_t except)
{
    for (auto it = ends.lower_bound({p.x, p.y, 0});
         it != ends.end() && std::get<0>(*it) == p.x && std::get<1>(*it) == p.y; ++it)
    {
        if (std::get<2>(*it) != except)
        {
            return std::get<2>(*it);
        }
    }
    return noRun;
}

// Each run in turn joins the first other run, by index, that starts where it ends (it goes before that run)
// or ends where it starts (it goes after), the first case winning when one run meets both. Runs are found
// by their ends and kept as chains of the original runs until the end: n log n however many runs meet.
template <class Ends> Path chainedRuns(std::span<const Run> runs)
{
    const std::size_t n = runs.size();
    // What the joining works in comes from one arena, given back at once.
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::vector<std::size_t> head(n, &arena);
    std::pmr::vector<std::size_t> tail(n, &arena);
    std::pmr::vector<std::size_t> next(n, noRun, &arena);
    std::pmr::vector<bool> alive(n, false, &arena);
    Ends fronts(&arena);
    Ends backs(&arena);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (runs[i].points.empty())
        {
            continue;
        }
        head[i] = tail[i] = i;
        alive[i] = true;
        fronts.emplace(runs[i].front().x, runs[i].front().y, i);
        backs.emplace(runs[i].back().x, runs[i].back().y, i);
    }
    for (std::size_t j = 0; j < n; ++j)
    {
        if (!alive[j])
        {
            continue;
        }
        const Point front = runs[head[j]].front();
        const Point back = runs[tail[j]].back();
        const std::size_t before = firstRunAt(fronts, back, j);
        const std::size_t after = firstRunAt(backs, front, j);
        if (before == noRun && after == noRun)
        {
            continue;
        }
        alive[j] = false;
        fronts.erase({front.x, front.y, j});
        backs.erase({back.x, back.y, j});
        if (before <= after)
        {
            fronts.erase({back.x, back.y, before});
            fronts.emplace(front.x, front.y, before);
            next[tail[j]] = head[before];
            head[before] = head[j];
        }
        else
        {
            backs.erase({front.x, front.y, after});
            backs.emplace(back.x, back.y, after);
            next[tail[after]] = head[j];
            tail[after] = tail[j];
        }
    }
    // A joined run is its first run whole, then each later one without its first point, which repeats the
    // last point before it.
    Path joined;
    for (std::size_t k = 0; k < n; ++k)
    {
        if (!alive[k])
        {
            continue;
        }
        std::size_t size = runs[head[k]].points.size();
        for (std::size_t i = next[head[k]]; i != noRun; i = next[i])
        {
            size += runs[i].points.size() - 1;
        }
        Segment& points = joined.emplace_back();
        points.reserve(size);
        runs[head[k]].appendTo(points, 0);
        for (std::size_t i = next[head[k]]; i != noRun; i = next[i])
        {
            runs[i].appendTo(points, 1);
        }
    }
    return joined;
}

// The runs joined as chainedRuns does, with a lone run kept as it is, even empty.
Path joinedRuns(std::span<const Run> runs)
{
    if (runs.size() < 2)
    {
        Path alone;
        for (const Run& run : runs)
        {
            run.appendTo(alone.emplace_back(), 0);
        }
        return alone;
    }
    return runs.size() <= fewRuns ? chainedRuns<FewRunEnds>(runs) : chainedRuns<RunEnds>(runs);
}

// The pen and its three style slots: fill 0, fill 1 and line, each active at an index of 1 or more. The runs of
// the current style group lie in one buffer, the segment in progress at its end, simplified there in place; each
// style's joined contours are copied out of it when the group closes.
class Walk
{
public:
    Walk(const format::ShapeWithStyle& shape, double epsilon, double scale, ImportBudget* budget)
        : mEpsilon(epsilon), mScale(scale), mBudget(budget)
    {
        GroupProxy& first = groups.emplace_back();
        first.fillStyles = &shape.fillStyles;
        first.lineStyles = &shape.lineStyles;
    }

    void operator()(const EndShapeRecord&) { flush(); }

    void operator()(const StyleChange& change)
    {
        const StyleChangeRecord& record = *change;
        if (record.newStyles)
        {
            flush();
            closeGroup();
            for (auto& slot : mSlots)
            {
                slot.index = -1;
                slot.open = false;
            }
            GroupProxy& group = groups.emplace_back();
            group.fillStyles = &record.newStyles->fillStyles;
            group.lineStyles = &record.newStyles->lineStyles;
            // Fresh maps, not clear(): that walks the whole bucket array, which keeps the size of the largest
            // group before, at every later group.
            mFillPaths = PathPositions();
            mLinePaths = PathPositions();
            // Authoring tools start every new style group with a record like this one, whose move-to and
            // style indices are meant for the new arrays: they apply below.
        }
        if (!record.moveTo && !record.fillStyle0 && !record.fillStyle1 && !record.lineStyle)
        {
            return;
        }
        flush();
        if (record.moveTo)
        {
            mPen = Point{static_cast<double>(record.moveTo->x), static_cast<double>(record.moveTo->y)};
        }
        const std::optional<int32_t> indices[3] = {record.fillStyle0, record.fillStyle1, record.lineStyle};
        for (int32_t i = 0; i < 3; ++i)
        {
            Slot& slot = mSlots[i];
            if (indices[i])
            {
                slot.index = *indices[i];
            }
            slot.open = slot.index >= 1;
        }
        if (drawing())
        {
            mPoints.push_back(mPen);
        }
    }

    void operator()(const StraightEdgeRecord& edge)
    {
        spend(1);
        mPen.x += edge.deltaX;
        mPen.y += edge.deltaY;
        append(mPen);
    }

    void operator()(const CurvedEdgeRecord& curve)
    {
        const Point p0 = mPen;
        const Point control{p0.x + curve.controlDeltaX, p0.y + curve.controlDeltaY};
        const Point anchor{control.x + curve.anchorDeltaX, control.y + curve.anchorDeltaY};
        // Points between the ends only for a segment in progress.
        const int32_t n = drawing() ? ShapeReader::curvePointCount(p0, control, anchor, mScale) : 0;
        spend(n + 1);
        const XY a = {p0.x, p0.y};
        const XY c = {control.x, control.y};
        const XY b = {anchor.x, anchor.y};
        for (int32_t i = 1; i <= n; ++i)
        {
            const double t = static_cast<double>(i) / (n + 2);
            const XY p = lerp(lerp(a, c, t), lerp(c, b, t), t);
            mPoints.push_back({p[0], p[1]});
        }
        append(anchor);
        mPen.x += static_cast<double>(static_cast<int64_t>(curve.controlDeltaX) + curve.anchorDeltaX);
        mPen.y += static_cast<double>(static_cast<int64_t>(curve.controlDeltaY) + curve.anchorDeltaY);
    }

    // Joins the runs of each path of the current group; the buffer is free for the next one.
    void closeGroup()
    {
        GroupProxy& group = groups.back();
        joinRuns(group.paths, mFillRuns);
        joinRuns(group.lines, mLineRuns);
        mPoints.clear();
        mSegmentStart = 0;
    }

    std::vector<GroupProxy> groups;

private:
    struct Slot
    {
        int32_t index = -1;
        bool open = false;

        bool drawing() const { return index >= 1 && open; }
    };

    // A run of a path, by its place in the buffer, which moves as it grows.
    struct StoredRun
    {
        std::size_t path;
        std::size_t begin;
        std::size_t end;
        bool reversed;
    };

    // A point's x and y, which each operation works on at once (a GCC and Clang vector extension): each lane
    // takes the same IEEE operations as one double does, so the points are those of ShapeReader::LERPPoint.
    using XY = double __attribute__((vector_size(16)));

    static XY lerp(const XY& p0, const XY& p1, double t) { return t * p1 - (t - 1) * p0; }

    bool drawing() const
    {
        return std::any_of(std::begin(mSlots), std::end(mSlots), [](const Slot& slot) { return slot.drawing(); });
    }

    // Counts the points an edge adds to every segment in progress, before they are made; an edge walked with
    // no style selected costs one.
    void spend(int64_t points)
    {
        if (mBudget == nullptr)
        {
            return;
        }
        int64_t total = 0;
        for (const auto& slot : mSlots)
        {
            total += slot.drawing() ? points : 0;
        }
        mBudget->spend(ImportBudget::Cost::FlattenedPoints, std::max<int64_t>(total, 1));
    }

    // Where each style index's path lies in the current group's paths or lines.
    using PathPositions = std::unordered_map<int32_t, std::size_t>;

    // The position of a style's path in the current group, made on its first use: paths keep the order of
    // first use.
    static std::size_t pathFor(std::vector<Path>& paths, std::vector<int32_t>& ids, PathPositions& positions,
                               int32_t styleIndex)
    {
        const auto [found, added] = positions.try_emplace(styleIndex, paths.size());
        if (added)
        {
            ids.push_back(styleIndex);
            paths.emplace_back();
        }
        return found->second;
    }

    void append(const Point& p)
    {
        if (drawing())
        {
            mPoints.push_back(p);
        }
    }

    // The segment becomes a run of the path of each slot that draws, simplified once for all of them; the
    // second fill slot reads it backwards.
    void flush()
    {
        if (!drawing())
        {
            return;
        }
        const std::size_t begin = mSegmentStart;
        if (mEpsilon > 0.0)
        {
            const std::span<Point> segment = std::span<Point>(mPoints).subspan(begin);
            mPoints.resize(begin + kit::RamerDouglasPeucker::simplifyInPlace(segment, mEpsilon, mSimplification));
        }
        const std::size_t end = mSegmentStart = mPoints.size();
        GroupProxy& group = groups.back();
        for (int32_t i = 0; i < 3; ++i)
        {
            Slot& slot = mSlots[i];
            if (!slot.drawing())
            {
                continue;
            }
            if (i < 2)
            {
                mFillRuns.push_back(
                    {pathFor(group.paths, group.materialsId, mFillPaths, slot.index), begin, end, i == 1});
            }
            else
            {
                mLineRuns.push_back({pathFor(group.lines, group.linesId, mLinePaths, slot.index), begin, end, false});
            }
            slot.open = false;
            if (mBudget != nullptr)
            {
                mBudget->spend(ImportBudget::Cost::MeshPoints, static_cast<int64_t>(end - begin));
            }
        }
    }

    // Each path becomes its joined runs, taken in the order they were stored (sorted by path by counting).
    void joinRuns(std::vector<Path>& paths, std::vector<StoredRun>& stored)
    {
        std::vector<std::size_t>& ends = mPathRunEnds;
        ends.assign(paths.size(), 0);
        for (const StoredRun& run : stored)
        {
            ++ends[run.path];
        }
        std::partial_sum(ends.begin(), ends.end(), ends.begin());
        mRuns.resize(stored.size());
        // Filled from the back, so that each path's runs keep their order and ends[k] becomes their start.
        for (auto run = stored.rbegin(); run != stored.rend(); ++run)
        {
            mRuns[--ends[run->path]] =
                Run{std::span<const Point>(mPoints).subspan(run->begin, run->end - run->begin), run->reversed};
        }
        for (std::size_t k = 0; k < paths.size(); ++k)
        {
            const std::size_t last = k + 1 < paths.size() ? ends[k + 1] : mRuns.size();
            paths[k] = joinedRuns(std::span<const Run>(mRuns).subspan(ends[k], last - ends[k]));
        }
        stored.clear();
    }

    double mEpsilon;
    double mScale;
    ImportBudget* mBudget;
    Point mPen;
    Slot mSlots[3];
    // The points of the current group's runs, then those of the segment in progress, the same for every slot
    // that draws.
    Segment mPoints;
    std::size_t mSegmentStart = 0;
    std::vector<StoredRun> mFillRuns;
    std::vector<StoredRun> mLineRuns;
    std::vector<Run> mRuns;
    std::vector<std::size_t> mPathRunEnds;
    kit::RamerDouglasPeucker::Scratch mSimplification;
    PathPositions mFillPaths;
    PathPositions mLinePaths;
};

const format::Rgba transparent{0, 0, 0, 0};
const format::Rgba opaqueBlack{0, 0, 0, 255};

ColorType fillColor(const format::FillStyle& style)
{
    using format::FillStyleType;
    switch (style.type)
    {
    case FillStyleType::Solid:
        return ColorType::Solid{style.color};
    case FillStyleType::LinearGradient:
    {
        const auto& records = style.gradient.records;
        if (records.size() < 2)
        {
            return ColorType::Solid{opaqueBlack};
        }
        return ColorType::Gradient{records[records.size() - 2].color, records.back().color, style.gradientMatrix};
    }
    default:
        return ColorType::Solid{transparent};
    }
}

ColorType lineColor(const format::LineStyle& style)
{
    return ColorType::Solid{style.fillType ? opaqueBlack : style.color};
}

template <class Style> const Style* styleAt(const ImportVector<Style>* styles, int32_t index)
{
    if (styles == nullptr || index < 1 || static_cast<std::size_t>(index) > styles->size())
    {
        return nullptr;
    }
    return &(*styles)[static_cast<std::size_t>(index - 1)];
}

// Accumulates the pieces of one shape.
struct Mesh
{
    Mesh(ImportBudget* budget_, ShapeWorkspace& workspace_) : budget(budget_), workspace(workspace_) {}

    ImportBudget* budget;
    ShapeWorkspace& workspace;
    std::vector<std::vector<double>> vertexs;
    std::vector<std::vector<int32_t>> indexes;
    std::vector<ColorType> colors;
    int64_t vertexCount = 0;
    int64_t indexCount = 0;
    bool badStyleIndex = false;

    void reserve(std::size_t pieces)
    {
        vertexs.reserve(pieces);
        indexes.reserve(pieces);
        colors.reserve(pieces);
    }

    void addFill(const Path& path, const ColorType& color)
    {
        auto& contours = workspace.contours;
        contours.resize(path.size());
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            kit::PolyTools::toFloatArray(path[i], contours[i]);
        }
        spendCrossings();
        kit::TessResult& result = workspace.tessellator.run(contours);
        vertexCount += static_cast<int64_t>(result.vertices.size() / 2);
        indexCount += static_cast<int64_t>(result.elements.size());
        // The tessellator reserves its result from its input: a fill mostly without area, which keeps less than half
        // of its vertices, gives back the room for the triangles it does not have.
        if (result.vertices.capacity() > 2 * result.vertices.size())
        {
            result.vertices.shrink_to_fit();
            result.elements.shrink_to_fit();
        }
        vertexs.push_back(std::move(result.vertices));
        indexes.push_back(std::move(result.elements));
        colors.push_back(color);
    }

    void addStroke(const Segment& polyline, double hw, const ColorType& color);

    // Of the contours of the fill in hand.
    void spendCrossings()
    {
        if (budget == nullptr)
        {
            return;
        }
        using Cost = ImportBudget::Cost;
        const auto count = workspace.crossings.count(workspace.contours, budget->remaining(Cost::EdgeCrossings));
        budget->spend(Cost::EdgeCrossings, count.crossings);
        budget->spend(Cost::SweepSteps, count.sweepSteps);
    }
};

// Repeated points have no direction; dropping them keeps NaN out of the quads and the joins. The polyline's other
// points go to points, whose storage is reused.
void withoutRepeats(const Segment& polyline, Segment& points)
{
    points.clear();
    for (const Point& p : polyline)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            continue;
        }
        if (points.empty() || !(points.back() == p))
        {
            points.push_back(p);
        }
    }
}

kha::math::FastVector2 midpoint(const std::vector<double>& quad, std::size_t a, std::size_t b)
{
    return {static_cast<float>((quad[2 * a] + quad[2 * b]) / 2.0),
            static_cast<float>((quad[2 * a + 1] + quad[2 * b + 1]) / 2.0)};
}

void setCorner(std::vector<double>& quad, std::size_t corner, const kha::math::FastVector2& p)
{
    quad[2 * corner] = static_cast<double>(p.x);
    quad[2 * corner + 1] = static_cast<double>(p.y);
}

// Mitres the join between quad a and the following quad b at their shared point.
void join(std::vector<double>& a, std::vector<double>& b, double hw)
{
    const kha::math::FastVector2 p0 = midpoint(a, 0, 3);
    const kha::math::FastVector2 p = midpoint(a, 1, 2);
    const kha::math::FastVector2 p2 = midpoint(b, 1, 2);
    kha::math::FastVector2 dA = p.sub(p0);
    kha::math::FastVector2 dB = p2.sub(p);
    dA.set_length(1.0f);
    dB.set_length(1.0f);
    // A line that turns back by more than about 154 degrees keeps its quads as they are.
    if (dA.dot(dB) < -0.9f)
    {
        return;
    }
    kha::math::FastVector2 t = dA.add(dB);
    t.set_length(1.0f);
    const float along = t.dot(dA);
    if (!(along > 0.0f))
    {
        return;
    }
    const double k = hw / static_cast<double>(along);
    const kha::math::FastVector2 m(static_cast<float>(-static_cast<double>(t.y) * k),
                                   static_cast<float>(static_cast<double>(t.x) * k));
    const kha::math::FastVector2 plus = p.add(m);
    const kha::math::FastVector2 minus = p.sub(m);
    setCorner(a, 1, plus);
    setCorner(b, 0, plus);
    setCorner(a, 2, minus);
    setCorner(b, 3, minus);
}

void Mesh::addStroke(const Segment& polyline, double hw, const ColorType& color)
{
    Segment& points = workspace.strokePoints;
    withoutRepeats(polyline, points);
    if (points.size() < 2)
    {
        return;
    }
    const std::size_t q = points.size() - 1;
    vertexCount += 4 * static_cast<int64_t>(q);
    indexCount += 6 * static_cast<int64_t>(q);
    const std::size_t first = vertexs.size();
    for (std::size_t i = 0; i < q; ++i)
    {
        const Point& p0 = points[i];
        const Point& p1 = points[i + 1];
        const double dx = p1.x - p0.x;
        const double dy = p1.y - p0.y;
        const double len = std::hypot(dx, dy);
        const double nx = hw * -dy / len;
        const double ny = hw * dx / len;
        vertexs.push_back({p0.x + nx, p0.y + ny, p1.x + nx, p1.y + ny, p1.x - nx, p1.y - ny, p0.x - nx, p0.y - ny});
        indexes.push_back({0, 1, 2, 0, 2, 3});
    }
    colors.insert(colors.end(), q, color);
    for (std::size_t i = 0; i + 1 < q; ++i)
    {
        join(vertexs[first + i], vertexs[first + i + 1], hw);
    }
    if (points.front() == points.back())
    {
        join(vertexs[first + q - 1], vertexs[first], hw);
    }
}

// The quads of a line: one from each point to the next that differs from it. Exact but for the non-finite points
// that withoutRepeats drops, so that repeated points, which make no quads, reserve nothing.
std::size_t quadBound(const Segment& polyline)
{
    std::size_t quads = 0;
    for (std::size_t i = 1; i < polyline.size(); ++i)
    {
        quads += polyline[i] == polyline[i - 1] ? 0 : 1;
    }
    return quads;
}

// At most one piece a fill and the quads of each line that has a style.
std::size_t pieceBound(const std::vector<GroupProxy>& groups)
{
    std::size_t pieces = 0;
    for (const GroupProxy& group : groups)
    {
        pieces += group.paths.size();
        for (std::size_t i = 0; i < group.lines.size(); ++i)
        {
            if (styleAt(group.lineStyles, group.linesId[i]) == nullptr)
            {
                continue;
            }
            for (const Segment& polyline : group.lines[i])
            {
                pieces += quadBound(polyline);
            }
        }
    }
    return pieces;
}

int32_t checkedCount(int64_t count, int32_t id)
{
    if (count > INT32_MAX)
    {
        throw lang::Error("SWF shape " + std::to_string(id) + " has too many vertices");
    }
    return static_cast<int32_t>(count);
}

} // namespace

double ShapeReader::LERP(double a, double b, double t)
{
    return b * t - (t - 1) * a;
}

kit::Point& ShapeReader::LERPPoint(const kit::Point& p0, const kit::Point& p1, double t, kit::Point& out)
{
    out.x = t * p1.x - (t - 1) * p0.x;
    out.y = t * p1.y - (t - 1) * p0.y;
    return out;
}

double ShapeReader::length(const kit::Point& p, const kit::Point& q)
{
    return std::sqrt((p.y - q.y) * (p.y - q.y) + (p.x - q.x) * (p.x - q.x));
}

double ShapeReader::curveRatio(const kit::Point& p0, const kit::Point& c, const kit::Point& p1)
{
    const double chord = length(p0, p1);
    const double hull = length(p0, c) + length(c, p1);
    return (hull + chord) * 0.5 * (chord / hull);
}

int32_t ShapeReader::curvePointCount(const kit::Point& p0, const kit::Point& control, const kit::Point& anchor,
                                     double scale)
{
    const double chord = length(anchor, p0);
    const double hull = length(anchor, control) + length(control, p0);
    const double n = (hull + chord) * 0.5 * (chord / hull) * scale;
    if (!std::isfinite(n) || n <= 0.0)
    {
        return 0;
    }
    return n >= maxCurvePoints ? maxCurvePoints : static_cast<int32_t>(n);
}

void ShapeReader::addSegment(std::vector<Segment>& segments, Segment points, bool reverse, double epsilon)
{
    if (epsilon > 0.0)
    {
        kit::RamerDouglasPeucker::Scratch scratch;
        points.resize(kit::RamerDouglasPeucker::simplifyInPlace(points, epsilon, scratch));
    }
    if (reverse)
    {
        std::reverse(points.begin(), points.end());
    }
    segments.push_back(std::move(points));
}

void ShapeReader::mergePaths(std::vector<Path>& paths)
{
    std::vector<Run> runs;
    for (Path& path : paths)
    {
        runs.clear();
        for (const Segment& segment : path)
        {
            runs.push_back({segment});
        }
        path = joinedRuns(runs);
    }
}

std::vector<GroupProxy> ShapeReader::readPaths(const format::ShapeWithStyle& shape, double epsilon, double scale,
                                               ImportBudget* budget)
{
    Walk walk(shape, epsilon, scale, budget);
    for (const format::ShapeRecord& record : shape.shapeRecords)
    {
        std::visit(walk, record);
    }
    walk.closeGroup();
    return std::move(walk.groups);
}

std::shared_ptr<ShapeInfo> ShapeReader::buildShapeInfo(const std::vector<GroupProxy>& groups, int32_t id,
                                                       ImportBudget* budget, ShapeWorkspace* workspace)
{
    std::optional<ShapeWorkspace> own;
    Mesh mesh(budget, workspace != nullptr ? *workspace : own.emplace());
    mesh.reserve(pieceBound(groups));
    for (const GroupProxy& group : groups)
    {
        for (std::size_t i = 0; i < group.paths.size(); ++i)
        {
            const format::FillStyle* style = styleAt(group.fillStyles, group.materialsId[i]);
            mesh.badStyleIndex = mesh.badStyleIndex || style == nullptr;
            mesh.addFill(group.paths[i], style != nullptr ? fillColor(*style) : ColorType::Solid{transparent});
        }
        for (std::size_t i = 0; i < group.lines.size(); ++i)
        {
            const format::LineStyle* style = styleAt(group.lineStyles, group.linesId[i]);
            if (style == nullptr)
            {
                mesh.badStyleIndex = true;
                continue;
            }
            const double hw = 0.5 * style->width;
            for (const Segment& polyline : group.lines[i])
            {
                mesh.addStroke(polyline, hw, lineColor(*style));
            }
        }
    }
    if (mesh.badStyleIndex)
    {
        lang::trace("SWF shape " + std::to_string(id) +
                    ": a style index lies past its style array; its fills are transparent, its lines left out");
    }
    return std::make_shared<ShapeInfo>(id, std::move(mesh.vertexs), checkedCount(mesh.vertexCount, id),
                                       std::move(mesh.indexes), checkedCount(mesh.indexCount, id),
                                       std::move(mesh.colors));
}

std::shared_ptr<ShapeInfo> ShapeReader::readShapeTags(const format::ShapeWithStyle& shape, int32_t id, double epsilon,
                                                      double scale, ImportBudget* budget, ShapeWorkspace* workspace)
{
    return buildShapeInfo(readPaths(shape, epsilon, scale, budget), id, budget, workspace);
}

} // namespace extraSwf::swfDecoder
