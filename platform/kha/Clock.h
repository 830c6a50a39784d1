#pragma once

namespace kha
{

// The source of real time for the scheduler: seconds on a monotonic counter. The platform uses the
// high-resolution counter; tests drive a clock by hand to step frames with chosen deltas.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double now() = 0;
};

// The high-resolution counter (SDL's performance counter), in seconds.
class PerformanceClock : public Clock
{
public:
    double now() override;
};

} // namespace kha
