#pragma once

#include <cstdint>

namespace kha
{

namespace graphics2
{
class Graphics;
}
namespace graphics4
{
class Graphics;
}

// Something to draw into: a render-target image or the window's framebuffer.
class Canvas
{
public:
    virtual ~Canvas() = default;

    virtual int32_t get_width() const = 0;
    virtual int32_t get_height() const = 0;
    // The canvas's graphics objects live as long as the canvas.
    virtual graphics2::Graphics& get_g2() = 0;
    virtual graphics4::Graphics& get_g4() = 0;
};

} // namespace kha
