#pragma once

namespace kha
{

// The source of real time for the scheduler and the frame loop's pacing: seconds on a monotonic counter.
// The platform uses the high-resolution counter; tests drive a clock by hand to step frames with chosen
// deltas.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double now() = 0;
    // Waits the given seconds. A clock driven by hand moves only when its driver moves it, so here waiting
    // returns at once.
    virtual void sleep(double seconds) { static_cast<void>(seconds); }
};

// The high-resolution counter (SDL's performance counter), in seconds; sleep blocks the thread.
class PerformanceClock : public Clock
{
public:
    double now() override;
    void sleep(double seconds) override;
};

} // namespace kha
