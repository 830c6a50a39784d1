#include "extraSwf/swfDecoder/kit/EdgeCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <queue>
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

// The edges active on the sweep line, bottom to top, as a treap: every step is logarithmic, and an order
// that rounding makes inconsistent only misplaces an edge, never breaks the tree.
class SweepLine
{
public:
    explicit SweepLine(const std::vector<Edge>& edges) : mEdges(edges), mNodes(edges.size()), mNodeOf(edges.size())
    {
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < edges.size(); ++i)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            mNodes[i].priority = state;
            mNodeOf[i] = mNodes[i].edge = static_cast<int32_t>(i);
        }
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
            left = below(edge, at_(at).edge);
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

    static constexpr int32_t none = -1;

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

    // Whether edge a, starting on the sweep line, lies below edge b there (or leaves it below b).
    bool below(int32_t a, int32_t b) const
    {
        const Edge& ea = mEdges[static_cast<std::size_t>(a)];
        const Edge& eb = mEdges[static_cast<std::size_t>(b)];
        const double yb = eb.yAt(ea.left.x);
        if (ea.left.y != yb)
        {
            return ea.left.y < yb;
        }
        return ea.slope() != eb.slope() ? ea.slope() < eb.slope() : a < b;
    }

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

    const std::vector<Edge>& mEdges;
    std::vector<Node> mNodes;
    std::vector<int32_t> mNodeOf;
    int32_t mRoot = none;
    int64_t mSize = 0;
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

// The edges of the contours, ordered by their left ends.
Fill fillOf(const std::vector<std::vector<double>>& contours)
{
    Fill fill;
    std::size_t values = 0;
    for (const auto& contour : contours)
    {
        values += contour.size();
    }
    fill.edges.reserve(values / 2);
    std::vector<Vertex> points;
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
            const Vertex& previous = points[(i + points.size() - 1) % points.size()];
            const Vertex& next = points[(i + 1) % points.size()];
            // A turn in x: both neighbours after the point (it opens a region) or both before it.
            const bool turning = (p < previous) == (p < next);
            fill.edges.push_back(p < next ? Edge{p, next, turning} : Edge{next, p});
            turns += turning ? 1 : 0;
        }
        fill.turnSteps += turns * static_cast<int64_t>(points.size());
    }
    // Of the edges that start at a point, the one that opens a region goes first: the region opens over the
    // edges active before the point. A total order, so that the count does not hang on how the sort places
    // equal edges.
    std::sort(fill.edges.begin(), fill.edges.end(),
              [](const Edge& a, const Edge& b)
              {
                  if (!(a.left == b.left))
                  {
                      return a.left < b.left;
                  }
                  return a.opens != b.opens ? a.opens : a.right < b.right;
              });
    return fill;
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

} // namespace

EdgeCrossings::Count EdgeCrossings::count(const std::vector<std::vector<double>>& contours, int64_t maxCrossings)
{
    if (const auto chains = twoChainCount(contours))
    {
        return *chains;
    }
    const Fill fill = fillOf(contours);
    Count count;
    count.sweepSteps = fill.turnSteps;
    // Three queues in sweep order: the edges' left ends, their right ends, and the crossings found on the way.
    // The right ends are sorted with their edges' numbers beside them rather than looked up through them: the
    // sort compares and moves alike, so edges that end at one point keep the order they always had.
    struct RightEnd
    {
        Vertex at;
        int32_t edge;
    };
    std::vector<RightEnd> byRight(fill.edges.size());
    for (std::size_t i = 0; i < byRight.size(); ++i)
    {
        byRight[i] = {fill.edges[i].right, static_cast<int32_t>(i)};
    }
    std::sort(byRight.begin(), byRight.end(), [](const RightEnd& a, const RightEnd& b) { return a.at < b.at; });
    std::priority_queue<Event> crossings;
    SweepLine line(fill.edges);
    std::unordered_set<uint64_t> crossed;
    Vertex sweep{};
    // Neighbours that cross are counted once as a pair, and swap where they cross, ahead of the sweep.
    const auto check = [&](int32_t a, int32_t b)
    {
        if (a == SweepLine::none || b == SweepLine::none ||
            !cross(fill.edges[static_cast<std::size_t>(a)], fill.edges[static_cast<std::size_t>(b)]))
        {
            return;
        }
        const uint64_t pair = static_cast<uint64_t>(std::min(a, b)) << 32 | static_cast<uint32_t>(std::max(a, b));
        if (!crossed.insert(pair).second)
        {
            return;
        }
        ++count.crossings;
        count.sweepSteps += line.size() + fill.points;
        const Vertex at = crossingOf(fill.edges[static_cast<std::size_t>(a)], fill.edges[static_cast<std::size_t>(b)]);
        crossings.push({at < sweep ? sweep : at, Event::Crossing, a, b});
    };
    // A point inside another edge: the tessellator splits that edge there, as at a crossing.
    const auto touch = [&](int32_t edge, const Vertex& p)
    {
        if (edge == SweepLine::none)
        {
            return;
        }
        const Edge& e = fill.edges[static_cast<std::size_t>(edge)];
        if (!(p == e.left) && !(p == e.right) && turn(e.left, e.right, p) == 0)
        {
            count.sweepSteps += line.size() + fill.points;
        }
    };
    std::size_t starts = 0;
    std::size_t ends = 0;
    const auto nextEvent = [&]
    {
        std::optional<Event> next;
        const auto earliest = [&next](const Event& candidate)
        {
            if (!next || *next < candidate)
            {
                next = candidate;
            }
        };
        if (starts < fill.edges.size())
        {
            earliest({fill.edges[starts].left, Event::Start, static_cast<int32_t>(starts), 0});
        }
        if (ends < byRight.size())
        {
            earliest({byRight[ends].at, Event::End, byRight[ends].edge, 0});
        }
        if (!crossings.empty())
        {
            earliest(crossings.top());
        }
        return next;
    };
    while (count.crossings <= maxCrossings)
    {
        const std::optional<Event> next = nextEvent();
        if (!next)
        {
            break;
        }
        const Event& event = *next;
        if (event.kind == Event::Start)
        {
            ++starts;
        }
        else if (event.kind == Event::End)
        {
            ++ends;
        }
        else
        {
            crossings.pop();
        }
        sweep = event.at;
        if (event.kind == Event::Start)
        {
            count.sweepSteps += fill.edges[static_cast<std::size_t>(event.a)].opens ? line.size() : 0;
            line.insert(event.a);
            const int32_t lower = line.below(event.a);
            const int32_t upper = line.above(event.a);
            touch(lower, event.at);
            touch(upper, event.at);
            check(lower, event.a);
            check(event.a, upper);
        }
        else if (event.kind == Event::End)
        {
            const int32_t lower = line.below(event.a);
            const int32_t upper = line.above(event.a);
            line.erase(event.a);
            touch(lower, event.at);
            touch(upper, event.at);
            check(lower, upper);
        }
        else if (line.active(event.a) && line.active(event.b))
        {
            const bool aBelow = line.above(event.a) == event.b;
            if (!aBelow && line.above(event.b) != event.a)
            {
                continue;
            }
            const int32_t lower = aBelow ? event.a : event.b;
            const int32_t upper = aBelow ? event.b : event.a;
            line.swap(lower, upper);
            check(line.below(upper), upper);
            check(lower, line.above(lower));
        }
    }
    return count;
}

} // namespace extraSwf::swfDecoder::kit
