#pragma once

#include "kha/Canvas.h"

#include <cstdint>
#include <memory>

namespace kha
{

// The drawable of a window, sized as the window's GL drawable. Scissor rectangles on it are flipped to
// GL's bottom-up rows; its renderTargetsInvertedY is true as on render targets.
class Framebuffer : public Canvas
{
public:
    explicit Framebuffer(int32_t windowId = 0);
    ~Framebuffer() override;

    int32_t get_window() const { return mWindowId; }
    int32_t get_width() const override;
    int32_t get_height() const override;
    graphics2::Graphics& get_g2() override;
    graphics4::Graphics& get_g4() override;

private:
    int32_t mWindowId;
    std::unique_ptr<graphics4::Graphics> mGraphics4;
    std::unique_ptr<graphics2::Graphics> mGraphics2;
};

} // namespace kha
