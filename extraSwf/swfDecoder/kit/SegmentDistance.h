#pragma once

#include "extraSwf/swfDecoder/kit/Point.h"

namespace extraSwf::swfDecoder::kit
{

// Squared distances from points to one segment a-b (to a when a and b coincide). What depends on the segment alone
// is computed once, so that measuring many points against it costs only their own terms; every distance is the
// same number, to the bit, whichever segment was measured before.
class SegmentDistance
{
public:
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

private:
    Point mA;
    double mDx;
    double mDy;
    double mLengthSquared;
};

} // namespace extraSwf::swfDecoder::kit
