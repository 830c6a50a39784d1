#pragma once

#include "kha/Clock.h"
#include "kha/System.h"

#include <memory>
#include <vector>

namespace kit
{

// A clock driven by hand: it reads what the test set, and a sleep moves it on by the time asked, which it
// records.
class HandClock : public kha::Clock
{
public:
    double now() override { return seconds; }
    void sleep(double duration) override
    {
        sleeps.push_back(duration);
        seconds += duration;
    }

    double seconds = 0;
    std::vector<double> sleeps;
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
