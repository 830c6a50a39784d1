#pragma once

#include "kha/Clock.h"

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

    double seconds = 100.0;
    std::vector<double> sleeps;
};

} // namespace kit
