#pragma once

#include "extraSwf/swfDecoder/kit/Point.h"

namespace extraSwf::swfDecoder::kit
{

// Squared distances from points to one segment a-b (to a when a and b coincide). What depends on the segment alone
// is computed once, so that measuring many points against it costs only their own terms; every distance is the
// same number, to the bit, whichever segment was measured before, and whether it was measured alone or in a pair.
class SegmentDistance
{
public:
    // Two doubles that each operation works on at once (a GCC and Clang vector extension): each lane takes the
    // same IEEE operations as one double does, so a pair's distances are those of its points measured alone.
    using Pair = double __attribute__((vector_size(16)));

    SegmentDistance(const Point& a, const Point& b)
        : mA(a), mDx(b.x - a.x), mDy(b.y - a.y), mLengthSquared(mDx * mDx + mDy * mDy)
    {
    }

    double squaredTo(const Point& p) const
    {
        double t = 0.0;
        if (mLengthSquared > 0.0)
        {
            t = ((p.x - mA.x) * mDx + (p.y - mA.y) * mDy) / mLengthSquared;
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        }
        const double ex = p.x - (mA.x + t * mDx);
        const double ey = p.y - (mA.y + t * mDy);
        return ex * ex + ey * ey;
    }

    // squaredTo(p) and squaredTo(q), with the operations of both in one.
    Pair squaredTo(const Point& p, const Point& q) const
    {
        const Pair x = {p.x, q.x};
        const Pair y = {p.y, q.y};
        const Pair zero = {0.0, 0.0};
        const Pair one = {1.0, 1.0};
        Pair t = zero;
        if (mLengthSquared > 0.0)
        {
            t = ((x - mA.x) * mDx + (y - mA.y) * mDy) / mLengthSquared;
            t = t < zero ? zero : (t > one ? one : t);
        }
        const Pair ex = x - (mA.x + t * mDx);
        const Pair ey = y - (mA.y + t * mDy);
        return ex * ex + ey * ey;
    }

private:
    Point mA;
    double mDx;
    double mDy;
    double mLengthSquared;
};

} // namespace extraSwf::swfDecoder::kit
