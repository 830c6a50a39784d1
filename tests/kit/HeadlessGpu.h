#pragma once

#include "kha/GpuDevice.h"
#include "kha/Shaders.h"

#include <memory>

namespace kit
{

// The GL context of a test executable: a hidden 64 by 64 window (SDL_VIDEODRIVER=offscreen under CTest),
// made on first use and kept for the whole run, with one sample forced so probed pixels are exact.
inline std::shared_ptr<kha::GpuDevice> headlessGpu()
{
    if (!kha::GpuDevice::i)
    {
        kha::GpuDevice::createHeadless(64, 64);
    }
    kha::GpuDevice::i->set_forceSingleSample(true);
    return kha::GpuDevice::i;
}

// The same context with the engine's shaders loaded, once per run.
inline void headlessGpuWithShaders()
{
    headlessGpu();
    if (!kha::Shaders::has("simple_vert"))
    {
        kha::Shaders::init();
    }
}

} // namespace kit
