#include "kha/FramePacer.h"

namespace kha
{

FramePacer::FramePacer(double period, bool vsync) : mPeriod(period), mVsync(vsync), mDisplayPaces(vsync) {}

double FramePacer::waitAfterPresent(double now)
{
    if (mVsync && mLastWaitEnd >= 0 && !mWaited)
    {
        judge(now - mLastWaitEnd);
    }
    double wait = mDisplayPaces ? 0.0 : waitForBeat(now);
    mWaited = wait > 0;
    mLastWaitEnd = now + wait;
    return wait;
}

void FramePacer::judge(double frameTime)
{
    bool early = frameTime < mPeriod * EARLY_FRACTION;
    if (mDisplayPaces)
    {
        mEarlyFrames = early ? mEarlyFrames + 1 : 0;
        if (mEarlyFrames == EARLY_FRAMES)
        {
            mDisplayPaces = false;
            mEarlyFrames = 0;
            mFramesToProbe = PROBE_FRAMES;
            mNextRefresh = -1;
        }
    }
    else if (!early)
    {
        mDisplayPaces = true;
    }
}

double FramePacer::waitForBeat(double now)
{
    // The probe goes on at once and keeps the beat, so where the display does not pace, the next frame
    // waits for the same beat.
    if (mVsync && --mFramesToProbe == 0)
    {
        mFramesToProbe = PROBE_FRAMES;
        return 0;
    }
    // The first wait, or one after a frame that missed its beat: the beat starts again from now.
    if (mNextRefresh < 0 || now >= mNextRefresh)
    {
        mNextRefresh = now + mPeriod;
        return 0;
    }
    double wait = mNextRefresh - now;
    mNextRefresh += mPeriod;
    return wait;
}

} // namespace kha
