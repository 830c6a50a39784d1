#pragma once

#include "kha/Clock.h"
#include "kha/System.h"

#include <memory>

namespace kit
{

// A clock moved by hand: tests step frames with the deltas they choose.
class HandClock : public kha::Clock
{
public:
    double seconds = 0;
    double now() override { return seconds; }
};

// Drives the platform's time (kha::System::time, read by the renderer's frame-rate counter and by the
// simulation's TimeManager::time) by a test's clock while it lives, so no test reads the real clock.
class HandTime
{
public:
    explicit HandTime(std::shared_ptr<kha::Clock> clock) { kha::System::setClock(std::move(clock)); }
    ~HandTime() { kha::System::setClock(nullptr); }
    HandTime(const HandTime&) = delete;
    HandTime& operator=(const HandTime&) = delete;
};

} // namespace kit
