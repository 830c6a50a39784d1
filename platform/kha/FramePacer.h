#pragma once

#include <cstdint>

namespace kha
{

// Decides after each present who paces the frame loop: the display, whose swap waits for its refresh, or
// the loop itself, which then waits out the rest of each refresh period on its clock. Without vertical sync
// the loop always paces itself. With vertical sync accepted the display paces it until presents stop
// waiting (Mesa's vblank_mode=0, sync forced off in the driver, a window the compositor does not show),
// and again once they wait again.
//
// Only a frame the loop did not wait before is judged: its time from the previous present to its own is its
// drawing plus whatever the display held it, wherever the driver holds it (in the swap, or in the drawing
// while it waits for a free buffer). One shorter than EARLY_FRACTION of a period was let through early.
// - EARLY_FRAMES early frames in a row hand the pacing to the loop. Four frames of a display that paces take
//   four periods, less the jitter of one wake-up, unless its queue of two or three frames lets some through
//   at once after a stall; four early ones would take less than three.
// - While the loop paces, a judged frame that is not early hands the pacing back to the display. A frame
//   that waited for the loop's beat is not judged: it may meet the display's refresh just before it and be
//   held only briefly, and one slowed by a busy machine would look held. Instead every PROBE_FRAMES-th
//   frame goes on without waiting, so the next one meets a display that paces straight after its refresh
//   and is held until the next, a whole period whatever the phase; so does a frame after one that missed
//   its beat. Where the display does not pace, a probe costs one extra frame.
class FramePacer
{
public:
    static constexpr double EARLY_FRACTION = 0.75;
    static constexpr int32_t EARLY_FRAMES = 4;
    static constexpr int32_t PROBE_FRAMES = 60;

    // period: the display's refresh period in seconds.
    FramePacer(double period, bool vsync);

    bool displayPaces() const { return mDisplayPaces; }
    // Judges the frame presented at `now` (seconds of the loop's clock) and returns the seconds the loop
    // waits before its next frame: none while the display paces; otherwise until one period after the
    // previous frame was due. A frame that ran later than that waits not at all, and the beat starts again
    // from it, so late frames are not followed by a burst of unpaced ones.
    double waitAfterPresent(double now);

private:
    void judge(double frameTime);
    double waitForBeat(double now);

    double mPeriod;
    bool mVsync;
    bool mDisplayPaces;
    // Clock reading at the end of the previous wait; negative before the first present.
    double mLastWaitEnd = -1;
    bool mWaited = false;
    int32_t mEarlyFrames = 0;
    int32_t mFramesToProbe = PROBE_FRAMES;
    // Clock reading at which the next frame is due; negative until the loop's first wait sets the beat.
    double mNextRefresh = -1;
};

} // namespace kha
