#pragma once

#include "kha/GpuDevice.h"
#include "kha/Shaders.h"

#include <cstdint>
#include <memory>

namespace kit
{

// The GL context of a test executable: a hidden window (SDL_VIDEODRIVER=offscreen under CTest) of the size
// its first user asks for, 64 by 64 by default, kept for the whole run, with one sample forced so probed
// pixels are exact.
inline std::shared_ptr<kha::GpuDevice> headlessGpu(int32_t width = 64, int32_t height = 64)
{
    if (!kha::GpuDevice::i)
    {
        kha::GpuDevice::createHeadless(width, height);
    }
    kha::GpuDevice::i->set_forceSingleSample(true);
    return kha::GpuDevice::i;
}

// The same context with the engine's shaders loaded, once per run.
inline void headlessGpuWithShaders(int32_t width = 64, int32_t height = 64)
{
    headlessGpu(width, height);
    if (!kha::Shaders::has("simple_vert"))
    {
        kha::Shaders::init();
    }
}

} // namespace kit
