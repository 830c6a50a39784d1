/*
 * Turns on only when ZV_STEP_FRAMES is exactly "1", and derives time purely from the count of
 * finished frames times the period, never from a real clock.
 */
#include "kha/FrameStepper.h"

#include <signal.h>

#include <cstdlib>
#include <string_view>

namespace kha
{

std::shared_ptr<FrameStepper> FrameStepper::fromEnvironment(double period)
{
    const char* value = std::getenv("ZV_STEP_FRAMES");
    if (value == nullptr || std::string_view(value) != "1")
    {
        return nullptr;
    }
    return std::make_shared<FrameStepper>(period);
}

FrameStepper::FrameStepper(double period) : mPeriod(period)
{
}

double FrameStepper::now()
{
    return static_cast<double>(mFrames) * mPeriod;
}

void FrameStepper::frameDone()
{
    ++mFrames;
    // The count moves before the stop, so a watcher that continues the process already sees now()
    // one period on.
    raise(SIGSTOP);
}

} // namespace kha
