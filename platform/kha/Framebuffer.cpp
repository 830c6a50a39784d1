/*
 * Wraps the window's default framebuffer as a canvas. Construction refuses a drawable without a
 * size, then builds a graphics4 layer with no image target and a graphics2 layer from it. Width
 * and height are asked of the current device on each call, so they follow the drawable and read 0
 * with no device.
 */
#include "kha/Framebuffer.h"

#include "kha/GpuDevice.h"
#include "kha/graphics2/Graphics.h"
#include "kha/graphics4/Graphics.h"
#include "lang/Error.h"
#include "lang/Text.h"

namespace kha
{

Framebuffer::Framebuffer(int32_t windowId) : mWindowId(windowId)
{
    const GpuDevice& device = GpuDevice::current("a framebuffer needs the window's GL context");
    const int32_t width = device.drawableWidth();
    const int32_t height = device.drawableHeight();
    if (width <= 0 || height <= 0)
    {
        throw lang::Error(lang::cat("Cannot create a framebuffer of ", width, " by ", height,
                                    " pixels: width and height must be at least 1"));
    }
    // Given no image, unlike the layer of an Image, which passes itself.
    mGraphics4 = std::make_unique<graphics4::Graphics>(nullptr);
    // Built from the graphics4 layer; declared after it, it is destroyed before it.
    mGraphics2 = std::make_unique<graphics2::Graphics>(*mGraphics4);
}

Framebuffer::~Framebuffer() = default;

int32_t Framebuffer::get_width() const
{
    return GpuDevice::i ? GpuDevice::i->drawableWidth() : 0;
}

int32_t Framebuffer::get_height() const
{
    return GpuDevice::i ? GpuDevice::i->drawableHeight() : 0;
}

graphics2::Graphics& Framebuffer::get_g2()
{
    return *mGraphics2;
}

graphics4::Graphics& Framebuffer::get_g4()
{
    return *mGraphics4;
}

} // namespace kha
