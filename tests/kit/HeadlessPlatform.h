#pragma once

#include "kha/Assets.h"
#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "kha/audio2/Audio1.h"
#include "kit/InputDevices.h"

namespace kit
{

// The platform as a new game process finds it, on a headless 1280 by 720 GL context with one sample: the
// engine's shaders, a size-only window of that size, no input listeners, no playing channels, no assets.
inline void freshHeadlessPlatform()
{
    if (!kha::GpuDevice::i)
    {
        kha::GpuDevice::createHeadless(1280, 720);
    }
    kha::GpuDevice::i->set_forceSingleSample(true);
    kha::Shaders::init();
    kha::Window::reset();
    kha::Window::create(nullptr, 1280, 720);
    resetInputDevices();
    kha::audio2::Audio1::reset();
    kha::Assets::reset();
}

// The debug font the renderer loads; fonts-dejavu-core is one of the build's packages.
inline void declareDebugFont()
{
    kha::Assets::fonts.add(
        kha::AssetDescription{"mainfont", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, "font"});
}

} // namespace kit
