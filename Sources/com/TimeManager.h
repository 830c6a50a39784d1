#pragma once

namespace com
{

// Time values of the current tick, in seconds. All three are 0 at program start.
class TimeManager
{
public:
    // Scheduler time between this tick and the previous one.
    static double delta;
    // The platform's high-resolution clock since the platform started.
    static double time;
    // The same value as delta.
    static double realDelta;

    static void setDelta(double delta, double time);
};

} // namespace com
