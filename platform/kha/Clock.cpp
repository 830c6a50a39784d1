/*
 * Reads SDL's performance counter as seconds and sleeps the calling thread; zero or negative waits
 * return at once without sleeping.
 */
#include "kha/Clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace kha
{

double PerformanceClock::now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void PerformanceClock::sleep(double seconds)
{
    if (seconds > 0)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

} // namespace kha
