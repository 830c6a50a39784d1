#pragma once

#include "kha/Framebuffer.h"
#include "kha/Scheduler.h"
#include "kit/HandClock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{

// The game loop driven by hand, for a fixture to derive from: the scheduler and the platform's time run on a hand
// clock, and a pass moves the clock on and runs the ticks due, after which the fixture renders into the window's
// framebuffer as the loop does.
class HandLoop
{
protected:
    // The scheduler on the hand clock at refreshRate frames a second, with vsync, as the game starts it, and the
    // window's framebuffer, which needs the GL context.
    void startLoop(int32_t refreshRate)
    {
        kha::Scheduler::setRefreshRate(refreshRate);
        kha::Scheduler::setVsync(true);
        kha::Scheduler::start(clock);
        framebuffers = {std::make_shared<kha::Framebuffer>(0)};
    }

    // Moves the clock on by seconds and runs the ticks that fit.
    void runTicks(double seconds)
    {
        clock->seconds += seconds;
        kha::Scheduler::executeFrame();
    }

    std::shared_ptr<HandClock> clock = std::make_shared<HandClock>();
    HandTime handTime{clock};
    std::vector<std::shared_ptr<kha::Framebuffer>> framebuffers;
};

} // namespace kit
