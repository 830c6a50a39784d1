#pragma once

#include "kha/Clock.h"

#include <cstdint>
#include <memory>

namespace kha
{

// The frame loop stepped from outside, for a test that drives the game's real window: time advances by exactly
// one refresh period for each frame drawn, whatever the frame took, and after each frame the process stops
// itself (SIGSTOP) until whoever watches it continues it (SIGCONT). How far the game gets between two looks of
// its watcher is then a count of frames, whatever the speed of either. Off unless the environment sets
// ZV_STEP_FRAMES=1: a player's game keeps real time.
class FrameStepper : public Clock
{
public:
    // The stepper the environment asks for, or null.
    static std::shared_ptr<FrameStepper> fromEnvironment(double period);

    explicit FrameStepper(double period);

    // Seconds of the frames drawn so far.
    double now() override;
    // The frame is drawn, presented and its events dispatched: time moves on by one period and the process
    // stops until it is continued.
    void frameDone();

private:
    double mPeriod;
    int64_t mFrames = 0;
};

} // namespace kha
