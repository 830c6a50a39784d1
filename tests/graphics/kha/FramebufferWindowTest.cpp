/*
 * Opens a real 160 by 120 OpenGL window through SDL with the x11 video driver, and skips when no X
 * display is set. It paints one frame: a red clear through the g4 painter, then a green rectangle
 * through g2. It reads the window's pixels back, checks chosen points, and only then presents. The
 * device, shaders and framebuffer live in an inner block, so they are reset and destroyed before
 * the window and the video subsystem are torn down.
 */
#include "kha/Framebuffer.h"

#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/graphics2/Graphics.h"
#include "kha/graphics4/Graphics.h"
#include "kit/Pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using kit::Rgba;

// A real window on the X server that scripts/test.sh starts: one frame of a g4 clear and a g2 rectangle,
// read back from the window before it is shown.
TEST(FramebufferWindow, FrameShowsTheClearAndTheRectangleAtTheirPixels)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    kha::GpuDevice::setWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("window test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 160, 120,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto device = kha::GpuDevice::createForWindow(window);
        kha::Shaders::init();
        kha::Framebuffer framebuffer(0);
        // Checks that the framebuffer takes its size from the window it was created for.
        ASSERT_EQ(framebuffer.get_width(), 160);
        ASSERT_EQ(framebuffer.get_height(), 120);

        auto& g4 = framebuffer.get_g4();
        g4.begin();
        g4.clear(kha::Color(0xFFFF0000u));
        g4.end();
        auto& g2 = framebuffer.get_g2();
        g2.begin(false);
        g2.set_color(kha::Color(0xFF00FF00u));
        g2.fillRect(10, 20, 30, 40);
        g2.end();

        const auto pixels = device->readWindowPixels(0, 0, 160, 120);
        const Rgba red{255, 0, 0, 255};
        const Rgba green{0, 255, 0, 255};
        struct Probe
        {
            int x, y;
            Rgba expected;
        };
        // fillRect(10, 20, 30, 40) covers x 10 to 39 and y 20 to 59. These probes are its corners
        // and centre, expected green, then the pixel just past each edge and a far point, expected
        // red.
        const Probe probes[] = {{10, 20, green}, {39, 59, green}, {25, 40, green}, {9, 20, red},
                                {10, 19, red},   {40, 40, red},   {25, 60, red},   {150, 110, red}};
        for (const Probe& p : probes)
        {
            EXPECT_EQ(kit::pixelAt(pixels, 160, p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
        }
        device->present();
        kha::Shaders::reset();
        kha::GpuDevice::reset();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
