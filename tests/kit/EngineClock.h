#pragma once

#include "com/gEngine/GEngine.h"

#include <functional>
#include <utility>

namespace kit
{

// Drives the renderer's frame clock (and so its frame-rate counter) from a test's own clock while it lives;
// the clock before it comes back afterwards, so no later test reads a clock that is gone.
class EngineClock
{
public:
    explicit EngineClock(std::function<double()> clock)
        : mSaved(std::exchange(com::gEngine::GEngine::clock, std::move(clock)))
    {
    }
    ~EngineClock() { com::gEngine::GEngine::clock = std::move(mSaved); }
    EngineClock(const EngineClock&) = delete;
    EngineClock& operator=(const EngineClock&) = delete;

private:
    std::function<double()> mSaved;
};

} // namespace kit
