#pragma once

#include "com/gEngine/GEngine.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/Window.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

// What the renderer benchmarks share: the count from the command line, the real renderer on a headless GL
// context of 1280 by 720, and the median CPU time of a timed step.
namespace bench
{

inline int countArgument(int argc, char** argv, int fallback)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

// GEngine with its default painters on a headless window; returns the framebuffer frames are drawn to.
inline std::shared_ptr<kha::Framebuffer> startRenderer()
{
    kha::GpuDevice::createHeadless(1280, 720);
    kha::Shaders::init();
    kha::Window::create(nullptr, kha::GpuDevice::i->drawableWidth(), kha::GpuDevice::i->drawableHeight());
    com::gEngine::GEngine::create(1280, 720, 1);
    com::gEngine::GEngine::i->createDefaultPainters();
    return std::make_shared<kha::Framebuffer>(0);
}

inline void stopRenderer()
{
    com::gEngine::GEngine::i->unload();
    com::gEngine::GEngine::reset();
}

inline double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Runs `step` `runs` times and returns the median of its CPU times in milliseconds.
template <typename Step> double medianCpuMilliseconds(int runs, Step step)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int r = 0; r < runs; ++r)
    {
        const double start = cpuMilliseconds();
        step();
        times.push_back(cpuMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace bench
