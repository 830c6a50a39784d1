#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <unordered_set>

namespace extraSwf::swfDecoder::kit
{

namespace
{

struct Vertex
{
    double x, y;
    // The sweep's order: by x, then by y.
    bool operator<(const Vertex& other) const { return x < other.x || (x == other.x && y < other.y); }
    bool operator==(const Vertex&) const = default;
};

// An edge from its first point in the sweep's order to its last.
struct Edge
{
    Vertex left, right;
    // Its left end opens a region (counted on one of the two edges that start there).
    bool opens = false;

    // y where the sweep line at x meets the edge (its lower end when it is vertical).
    double yAt(double x) const
    {
        if (right.x == left.x)
        {
            return left.y;
        }
        return left.y + (right.y - left.y) * ((x - left.x) / (right.x - left.x));
    }
    double slope() const
    {
        return right.x == left.x ? std::numeric_limits<double>::infinity() : (right.y - left.y) / (right.x - left.x);
    }
};

// The sign of the turn from a-b to a-c.
int turn(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

// Each edge's ends lie strictly on both sides of the other: a crossing inside both, never at a shared end.
bool cross(const Edge& a, const Edge& b)
{
    return turn(a.left, a.right, b.left) * turn(a.left, a.right, b.right) < 0 &&
           turn(b.left, b.right, a.left) * turn(b.left, b.right, a.right) < 0;
}

Vertex crossingOf(const Edge& a, const Edge& b)
{
    const double ax = a.right.x - a.left.x;
    const double ay = a.right.y - a.left.y;
    const double bx = b.right.x - b.left.x;
    const double by = b.right.y - b.left.y;
    const double t = ((b.left.x - a.left.x) * by - (b.left.y - a.left.y) * bx) / (ax * by - ay * bx);
    return {a.left.x + t * ax, a.left.y + t * ay};
}

// Whether edge a, starting on the sweep line, lies below edge b there (or leaves it below b).
bool startsBelow(const std::vector<Edge>& edges, int32_t a, int32_t b)
{
    const Edge& ea = edges[static_cast<std::size_t>(a)];
    const Edge& eb = edges[static_cast<std::size_t>(b)];
    const double yb = eb.yAt(ea.left.x);
    if (ea.left.y != yb)
    {
        return ea.left.y < yb;
    }
    return ea.slope() != eb.slope() ? ea.slope() < eb.slope() : a < b;
}

constexpr int32_t none = -1;

// The edges active on the sweep line, bottom to top, as a treap: every step is logarithmic, and an order
// that rounding makes inconsistent only misplaces an edge, never breaks the tree.
class TreeLine
{
public:
    void reset(const std::vector<Edge>& edges)
    {
        mEdges = &edges;
        mNodes.resize(edges.size());
        mNodeOf.resize(edges.size());
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < edges.size(); ++i)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            mNodes[i] = Node{none, none, none, state, static_cast<int32_t>(i), false};
            mNodeOf[i] = static_cast<int32_t>(i);
        }
        mRoot = none;
        mSize = 0;
    }

    int64_t size() const { return mSize; }

    void insert(int32_t edge)
    {
        const int32_t node = mNodeOf[static_cast<std::size_t>(edge)];
        int32_t parent = none;
        bool left = false;
        for (int32_t at = mRoot; at != none;)
        {
            parent = at;
            left = startsBelow(*mEdges, edge, at_(at).edge);
            at = left ? at_(at).left : at_(at).right;
        }
        at_(node) = Node{none, none, parent, at_(node).priority, edge, true};
        attach(parent, left, node);
        while (at_(node).parent != none && at_(at_(node).parent).priority < at_(node).priority)
        {
            rotateUp(node);
        }
        ++mSize;
    }

    void erase(int32_t edge)
    {
        const int32_t node = mNodeOf[static_cast<std::size_t>(edge)];
        while (at_(node).left != none || at_(node).right != none)
        {
            const Node& n = at_(node);
            const bool leftUp = n.right == none || (n.left != none && at_(n.left).priority > at_(n.right).priority);
            rotateUp(leftUp ? n.left : n.right);
        }
        const int32_t parent = at_(node).parent;
        attach(parent, parent != none && at_(parent).left == node, none);
        at_(node).active = false;
        --mSize;
    }

    bool active(int32_t edge) const { return at_(mNodeOf[static_cast<std::size_t>(edge)]).active; }

    // The edge just below (or above) the given one, or none.
    int32_t below(int32_t edge) const { return edgeOf(neighbour(mNodeOf[static_cast<std::size_t>(edge)], true)); }
    int32_t above(int32_t edge) const { return edgeOf(neighbour(mNodeOf[static_cast<std::size_t>(edge)], false)); }

    // Swaps two neighbouring edges, as they do where they cross.
    void swap(int32_t a, int32_t b)
    {
        const auto na = static_cast<std::size_t>(mNodeOf[static_cast<std::size_t>(a)]);
        const auto nb = static_cast<std::size_t>(mNodeOf[static_cast<std::size_t>(b)]);
        std::swap(mNodes[na].edge, mNodes[nb].edge);
        std::swap(mNodeOf[static_cast<std::size_t>(a)], mNodeOf[static_cast<std::size_t>(b)]);
    }

private:
    struct Node
    {
        int32_t left = none, right = none, parent = none;
        uint64_t priority = 0;
        int32_t edge = none;
        bool active = false;
    };

    Node& at_(int32_t node) { return mNodes[static_cast<std::size_t>(node)]; }
    const Node& at_(int32_t node) const { return mNodes[static_cast<std::size_t>(node)]; }
    int32_t edgeOf(int32_t node) const { return node == none ? none : at_(node).edge; }

    void attach(int32_t parent, bool left, int32_t child)
    {
        if (parent == none)
        {
            mRoot = child;
        }
        else
        {
            (left ? at_(parent).left : at_(parent).right) = child;
        }
        if (child != none)
        {
            at_(child).parent = parent;
        }
    }

    void rotateUp(int32_t node)
    {
        const int32_t parent = at_(node).parent;
        const int32_t grand = at_(parent).parent;
        const bool parentLeft = grand != none && at_(grand).left == parent;
        if (at_(parent).left == node)
        {
            attach(parent, true, at_(node).right);
            attach(node, false, parent);
        }
        else
        {
            attach(parent, false, at_(node).left);
            attach(node, true, parent);
        }
        attach(grand, parentLeft, node);
    }

    int32_t neighbour(int32_t node, bool lower) const
    {
        const auto down = [lower](const Node& n) { return lower ? n.left : n.right; };
        const auto up = [lower](const Node& n) { return lower ? n.right : n.left; };
        if (down(at_(node)) != none)
        {
            node = down(at_(node));
            while (up(at_(node)) != none)
            {
                node = up(at_(node));
            }
            return node;
        }
        int32_t parent = at_(node).parent;
        while (parent != none && down(at_(parent)) == node)
        {
            node = parent;
            parent = at_(node).parent;
        }
        return parent;
    }

    const std::vector<Edge>* mEdges = nullptr;
    std::vector<Node> mNodes;
    std::vector<int32_t> mNodeOf;
    int32_t mRoot = none;
    int64_t mSize = 0;
};

// The same as an array in order, for fills that have few edges active at once, as drawn fills do: each step
// moves at most those few, and finding a neighbour is a look beside the edge.
class ListLine
{
public:
    // The most edges active at once that the array is for.
    static constexpr int64_t most = 64;

    void reset(const std::vector<Edge>& edges)
    {
        mEdges = &edges;
        mOrder.clear();
        mPlace.assign(edges.size(), none);
    }

    int64_t size() const { return static_cast<int64_t>(mOrder.size()); }

    void insert(int32_t edge)
    {
        const auto at = std::upper_bound(mOrder.begin(), mOrder.end(), edge,
                                         [this](int32_t a, int32_t b) { return startsBelow(*mEdges, a, b); });
        const auto place = static_cast<std::size_t>(at - mOrder.begin());
        mOrder.push_back(edge);
        for (std::size_t i = mOrder.size() - 1; i > place; --i)
        {
            placeAt(i, mOrder[i - 1]);
        }
        placeAt(place, edge);
    }

    void erase(int32_t edge)
    {
        for (std::size_t i = placeOf(edge) + 1; i < mOrder.size(); ++i)
        {
            placeAt(i - 1, mOrder[i]);
        }
        mOrder.pop_back();
        mPlace[static_cast<std::size_t>(edge)] = none;
    }

    bool active(int32_t edge) const { return mPlace[static_cast<std::size_t>(edge)] != none; }

    int32_t below(int32_t edge) const
    {
        const auto at = placeOf(edge);
        return at == 0 ? none : mOrder[at - 1];
    }
    int32_t above(int32_t edge) const
    {
        const auto at = placeOf(edge) + 1;
        return at == mOrder.size() ? none : mOrder[at];
    }

    void swap(int32_t a, int32_t b)
    {
        std::swap(mOrder[placeOf(a)], mOrder[placeOf(b)]);
        std::swap(mPlace[static_cast<std::size_t>(a)], mPlace[static_cast<std::size_t>(b)]);
    }

private:
    std::size_t placeOf(int32_t edge) const { return static_cast<std::size_t>(mPlace[static_cast<std::size_t>(edge)]); }

    void placeAt(std::size_t place, int32_t edge)
    {
        mOrder[place] = edge;
        mPlace[static_cast<std::size_t>(edge)] = static_cast<int32_t>(place);
    }

    const std::vector<Edge>* mEdges = nullptr;
    std::vector<int32_t> mOrder;
    std::vector<int32_t> mPlace;
};

struct Event
{
    enum Kind
    {
        End,
        Crossing,
        Start
    };
    Vertex at;
    Kind kind;
    int32_t a, b;

    // For the queue: the latest event is the least.
    bool operator<(const Event& other) const
    {
        if (!(at == other.at))
        {
            return other.at < at;
        }
        return other.kind < kind;
    }
};

struct Fill
{
    std::vector<Edge> edges;
    int64_t points = 0;
    int64_t turnSteps = 0;
};

// The edges of the contours into fill, in the contours' order; points holds a contour's points on the way.
void fillOf(const std::vector<std::vector<double>>& contours, std::vector<Vertex>& points, Fill& fill)
{
    fill.edges.clear();
    fill.points = 0;
    fill.turnSteps = 0;
    for (const auto& contour : contours)
    {
        points.clear();
        for (std::size_t i = 0; i + 1 < contour.size(); i += 2)
        {
            const Vertex p{contour[i], contour[i + 1]};
            if (std::isfinite(p.x) && std::isfinite(p.y) && (points.empty() || !(points.back() == p)))
            {
                points.push_back(p);
            }
        }
        while (points.size() > 1 && points.back() == points.front())
        {
            points.pop_back();
        }
        fill.points += static_cast<int64_t>(points.size());
        int64_t turns = 0;
        for (std::size_t i = 0; i < points.size() && points.size() > 1; ++i)
        {
            const Vertex& p = points[i];
            const Vertex& previous = points[i == 0 ? points.size() - 1 : i - 1];
            const Vertex& next = points[i + 1 == points.size() ? 0 : i + 1];
            // A turn in x: both neighbours after the point (it opens a region) or both before it.
            const bool turning = (p < previous) == (p < next);
            fill.edges.push_back(p < next ? Edge{p, next, turning} : Edge{next, p});
            turns += turning ? 1 : 0;
        }
        fill.turnSteps += turns * static_cast<int64_t>(points.size());
    }
}

// The sweep's order of edges: by their left ends, and of the edges that start at a point the one that opens a
// region first, as the region opens over the edges active before the point. A total order, so that the count
// does not hang on how a sort places equal edges.
bool beforeInSweep(const Edge& a, const Edge& b)
{
    if (!(a.left == b.left))
    {
        return a.left < b.left;
    }
    return a.opens != b.opens ? a.opens : a.right < b.right;
}

// Sorts edges made along their contours by merging runs: along a stretch of a contour that goes one way in x
// they come in order or in reverse, so the edges of contours that turn a few times sort in a few passes. Where
// the runs are short, as in a contour that turns at every few points, a sort in place does better.
void sortByRuns(std::vector<Edge>& edges, std::vector<Edge>& merged, std::vector<std::size_t>& runs)
{
    runs.clear();
    for (std::size_t end = 0; end < edges.size();)
    {
        const std::size_t start = end++;
        runs.push_back(start);
        if (end < edges.size() && beforeInSweep(edges[end], edges[start]))
        {
            for (; end < edges.size() && beforeInSweep(edges[end], edges[end - 1]); ++end)
            {
            }
            std::reverse(edges.begin() + static_cast<std::ptrdiff_t>(start),
                         edges.begin() + static_cast<std::ptrdiff_t>(end));
        }
        for (; end < edges.size() && !beforeInSweep(edges[end], edges[end - 1]); ++end)
        {
        }
    }
    if (runs.size() > edges.size() / 8)
    {
        std::sort(edges.begin(), edges.end(), beforeInSweep);
        return;
    }
    runs.push_back(edges.size());
    merged.resize(edges.size());
    while (runs.size() > 2)
    {
        // Each pair of runs into one; a last run without a partner is copied.
        std::size_t kept = 0;
        for (std::size_t run = 0; run + 1 < runs.size(); run += 2)
        {
            const auto at = [&edges](std::size_t i) { return edges.begin() + static_cast<std::ptrdiff_t>(i); };
            const std::size_t middle = runs[run + 1];
            const std::size_t end = run + 2 < runs.size() ? runs[run + 2] : middle;
            std::merge(at(runs[run]), at(middle), at(middle), at(end),
                       merged.begin() + static_cast<std::ptrdiff_t>(runs[run]), beforeInSweep);
            runs[kept++] = runs[run];
        }
        runs[kept++] = edges.size();
        runs.resize(kept);
        edges.swap(merged);
    }
}

struct RightEnd
{
    Vertex at;
    int32_t edge;
};

// The edges' right ends into byRight, in sweep order. They are sorted with their edges' numbers beside them
// rather than looked up through them: the sort compares and moves alike, so edges that end at one point keep
// the order they always had.
void rightEndsOf(const std::vector<Edge>& edges, std::vector<RightEnd>& byRight)
{
    byRight.resize(edges.size());
    for (std::size_t i = 0; i < byRight.size(); ++i)
    {
        byRight[i] = {edges[i].right, static_cast<int32_t>(i)};
    }
    std::sort(byRight.begin(), byRight.end(), [](const RightEnd& a, const RightEnd& b) { return a.at < b.at; });
}

// The most edges active at once: crossings only reorder them, and where edges start and end at one point
// the ends go first.
int64_t mostActive(const std::vector<Edge>& edges, const std::vector<RightEnd>& byRight)
{
    int64_t active = 0;
    int64_t most = 0;
    std::size_t ends = 0;
    for (const Edge& edge : edges)
    {
        for (; ends < byRight.size() && !(edge.left < byRight[ends].at); ++ends)
        {
            --active;
        }
        most = std::max(most, ++active);
    }
    return most;
}

// The points of one closed contour, its last point dropped when it repeats the first.
class ClosedContour
{
public:
    explicit ClosedContour(const std::vector<double>& values) : mValues(values), mSize(values.size() / 2)
    {
        if (mSize > 1 && at(mSize - 1) == at(0))
        {
            --mSize;
        }
    }

    std::size_t size() const { return mSize; }
    Vertex at(std::size_t i) const { return {mValues[2 * i], mValues[2 * i + 1]}; }
    // The point steps after (or before) point i, steps at most the contour's size.
    Vertex after(std::size_t i, std::size_t steps) const
    {
        return at(i + steps < mSize ? i + steps : i + steps - mSize);
    }
    Vertex before(std::size_t i, std::size_t steps) const { return at(i >= steps ? i - steps : i + mSize - steps); }

private:
    const std::vector<double>& mValues;
    std::size_t mSize;
};

// Where a lone contour of finite points, none repeating the one before, turns in x, or nothing if it turns more
// than twice: then its first point in the sweep's order opens it and its last closes it.
std::optional<std::pair<std::size_t, std::size_t>> firstAndLast(const ClosedContour& contour)
{
    std::optional<std::size_t> first;
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < contour.size(); ++i)
    {
        const Vertex p = contour.at(i);
        const Vertex previous = contour.before(i, 1);
        const Vertex next = contour.after(i, 1);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p == previous)
        {
            return std::nullopt;
        }
        if ((p < previous) != (p < next))
        {
            continue;
        }
        std::optional<std::size_t>& end = p < next ? first : last;
        if (end)
        {
            return std::nullopt;
        }
        end = i;
    }
    return std::pair(*first, *last);
}

// A fill of one contour that turns twice in x is two chains from its first point to its last, each forward in
// the sweep's order. The sweep then holds at most an edge of each, compares only those two, and opens the fill
// over no edge: unless an edge of one chain crosses the other or has a point of it inside, it finds no crossing
// and steps only through the turns. A walk along both chains at once, over the pairs of edges whose spans
// overlap, tells in linear time, without the sweep's sorting and its tree; the count is the sweep's, or
// nothing when the sweep must be run.
std::optional<EdgeCrossings::Count> twoChainCount(const std::vector<std::vector<double>>& contours)
{
    if (contours.size() != 1)
    {
        return std::nullopt;
    }
    const ClosedContour contour(contours.front());
    const auto ends = contour.size() > 1 ? firstAndLast(contour) : std::nullopt;
    if (!ends)
    {
        return std::nullopt;
    }
    const auto [first, last] = *ends;
    // The chains run from the first point on, one forward along the contour and one backward.
    const std::size_t forwardEdges = last > first ? last - first : last + contour.size() - first;
    const std::size_t backwardEdges = contour.size() - forwardEdges;
    std::size_t forward = 0;
    std::size_t backward = 0;
    while (forward < forwardEdges && backward < backwardEdges)
    {
        const Edge a{contour.after(first, forward), contour.after(first, forward + 1)};
        const Edge b{contour.before(first, backward), contour.before(first, backward + 1)};
        if (cross(a, b))
        {
            return std::nullopt;
        }
        // The edge that ends first gives way; its end lies inside the other edge unless both end there.
        const Edge& inside = a.right < b.right ? b : a;
        const Vertex end = a.right < b.right ? a.right : b.right;
        if (!(a.right == b.right) && turn(inside.left, inside.right, end) == 0)
        {
            return std::nullopt;
        }
        forward += b.right < a.right ? 0 : 1;
        backward += a.right < b.right ? 0 : 1;
    }
    return EdgeCrossings::Count{0, 2 * static_cast<int64_t>(contour.size())};
}

// Three queues in sweep order: the edges' left ends, their right ends, and the crossings found on the way.
template <class Line>
class Sweep
{
public:
    Sweep(const Fill& fill, const std::vector<RightEnd>& byRight, Line& line, std::vector<Event>& crossings)
        : mFill(fill), mByRight(byRight), mLine(line), mCrossings(crossings)
    {
        mCrossings.clear();
        mCount.sweepSteps = fill.turnSteps;
    }

    EdgeCrossings::Count run(int64_t maxCrossings)
    {
        while (mCount.crossings <= maxCrossings && !done())
        {
            const Event::Kind kind = nextKind();
            if (kind == Event::Start)
            {
                start(static_cast<int32_t>(mStarts++));
            }
            else if (kind == Event::End)
            {
                end(mByRight[mEnds++]);
            }
            else
            {
                crossing();
            }
        }
        return mCount;
    }

private:
    bool done() const { return mStarts == mFill.edges.size() && mEnds == mByRight.size() && mCrossings.empty(); }

    // The queue whose head comes next in sweep order, while not all are empty: by point, and at one point the
    // edges that end there, then the crossings, then the edges that start there.
    Event::Kind nextKind() const
    {
        const bool starts = mStarts < mFill.edges.size();
        const bool ends =
            mEnds < mByRight.size() && (!starts || !(mFill.edges[mStarts].left < mByRight[mEnds].at));
        if (!starts && !ends)
        {
            return Event::Crossing;
        }
        const Event::Kind kind = ends ? Event::End : Event::Start;
        if (mCrossings.empty())
        {
            return kind;
        }
        const Vertex& at = ends ? mByRight[mEnds].at : mFill.edges[mStarts].left;
        const Vertex& crossing = mCrossings.front().at;
        return crossing < at || (crossing == at && kind == Event::Start) ? Event::Crossing : kind;
    }

    void start(int32_t edge)
    {
        mSweep = mFill.edges[static_cast<std::size_t>(edge)].left;
        mCount.sweepSteps += mFill.edges[static_cast<std::size_t>(edge)].opens ? mLine.size() : 0;
        mLine.insert(edge);
        const int32_t lower = mLine.below(edge);
        const int32_t upper = mLine.above(edge);
        touch(lower);
        touch(upper);
        check(lower, edge);
        check(edge, upper);
    }

    void end(const RightEnd& right)
    {
        const int32_t edge = right.edge;
        mSweep = right.at;
        const int32_t lower = mLine.below(edge);
        const int32_t upper = mLine.above(edge);
        mLine.erase(edge);
        touch(lower);
        touch(upper);
        check(lower, upper);
    }

    // Neighbours swap where they cross.
    void crossing()
    {
        const Event event = mCrossings.front();
        std::pop_heap(mCrossings.begin(), mCrossings.end());
        mCrossings.pop_back();
        mSweep = event.at;
        const int32_t a = event.a;
        const int32_t b = event.b;
        if (!mLine.active(a) || !mLine.active(b))
        {
            return;
        }
        const bool aBelow = mLine.above(a) == b;
        if (!aBelow && mLine.above(b) != a)
        {
            return;
        }
        const int32_t lower = aBelow ? a : b;
        const int32_t upper = aBelow ? b : a;
        mLine.swap(lower, upper);
        check(mLine.below(upper), upper);
        check(lower, mLine.above(lower));
    }

    // Neighbours that cross are counted once as a pair, and swap where they cross, ahead of the sweep.
    void check(int32_t a, int32_t b)
    {
        if (a == none || b == none || !cross(edge(a), edge(b)))
        {
            return;
        }
        const uint64_t pair = static_cast<uint64_t>(std::min(a, b)) << 32 | static_cast<uint32_t>(std::max(a, b));
        if (!mCrossed.insert(pair).second)
        {
            return;
        }
        ++mCount.crossings;
        mCount.sweepSteps += mLine.size() + mFill.points;
        const Vertex at = crossingOf(edge(a), edge(b));
        mCrossings.push_back({at < mSweep ? mSweep : at, Event::Crossing, a, b});
        std::push_heap(mCrossings.begin(), mCrossings.end());
    }

    // The sweep's point inside another edge: the tessellator splits that edge there, as at a crossing.
    void touch(int32_t other)
    {
        if (other == none)
        {
            return;
        }
        const Edge& e = edge(other);
        if (!(mSweep == e.left) && !(mSweep == e.right) && turn(e.left, e.right, mSweep) == 0)
        {
            mCount.sweepSteps += mLine.size() + mFill.points;
        }
    }

    const Edge& edge(int32_t e) const { return mFill.edges[static_cast<std::size_t>(e)]; }

    const Fill& mFill;
    const std::vector<RightEnd>& mByRight;
    Line& mLine;
    // A heap, the latest crossing first.
    std::vector<Event>& mCrossings;
    std::unordered_set<uint64_t> mCrossed;
    EdgeCrossings::Count mCount;
    Vertex mSweep{};
    std::size_t mStarts = 0;
    std::size_t mEnds = 0;
};

} // namespace

// What a count works in, kept for the next: a contour's points, the fill's edges with what sorting them takes and
// their right ends, the crossings ahead of the sweep, and the sweep line in either form.
struct EdgeCrossings::Workspace
{
    std::vector<Vertex> points;
    Fill fill;
    std::vector<Edge> merged;
    std::vector<std::size_t> runs;
    std::vector<RightEnd> byRight;
    std::vector<Event> crossings;
    ListLine list;
    TreeLine tree;
};

EdgeCrossings::EdgeCrossings() : mWorkspace(std::make_unique<Workspace>()) {}

EdgeCrossings::~EdgeCrossings() = default;

EdgeCrossings::Count EdgeCrossings::count(const std::vector<std::vector<double>>& contours, int64_t maxCrossings)
{
    if (const auto chains = twoChainCount(contours))
    {
        return *chains;
    }
    Workspace& work = *mWorkspace;
    fillOf(contours, work.points, work.fill);
    sortByRuns(work.fill.edges, work.merged, work.runs);
    rightEndsOf(work.fill.edges, work.byRight);
    if (mostActive(work.fill.edges, work.byRight) <= ListLine::most)
    {
        work.list.reset(work.fill.edges);
        return Sweep(work.fill, work.byRight, work.list, work.crossings).run(maxCrossings);
    }
    work.tree.reset(work.fill.edges);
    return Sweep(work.fill, work.byRight, work.tree, work.crossings).run(maxCrossings);
}

} // namespace extraSwf::swfDecoder::kit
