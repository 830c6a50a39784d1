#pragma once

#include <cstdint>

namespace bench
{

// One way of drawing the floor benchmark's scene. A frame is update, then submit, then the device's present;
// enter makes the path's GL context current before a round of its frames.
class DrawPath
{
public:
    virtual ~DrawPath() = default;
    virtual void enter() = 0;
    // One step of 1/60 s of the scene: movement, rotation and animation.
    virtual void update() = 0;
    // Draws the frame into the window's back buffer.
    virtual void submit() = 0;
    // Batches the latest frame drew, the final copy not counted.
    virtual int32_t batches() const = 0;
};

} // namespace bench
