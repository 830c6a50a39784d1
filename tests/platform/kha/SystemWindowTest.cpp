#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kit/XWindows.h"

#include <cstdio>
#include <string>

namespace
{

// On the X server that scripts/test.sh starts (1280 by 720, no window manager), the game and the probe
// (which runs the game's options on the bare platform and counts its frames and ticks): the window covers
// the display, the probe's loop runs frames and ticks, and closing the window ends the program cleanly.
TEST(SystemWindow, GameWindowCoversTheDisplayRunsAndClosesCleanly)
{
    Display* display = kit::openXDisplay();
    if (display == nullptr)
    {
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    struct Program
    {
        const char* path;
        bool countsFrames;
    };
    const Program programs[] = {{ZV_GAME_PROGRAM, false}, {ZV_PLATFORM_PROBE, true}};
    for (const Program& program : programs)
    {
        SCOPED_TRACE(program.path);
        kit::Subprocess child(
            program.path, {{"ZV_PROBE", "window"}, {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
        Window window = kit::awaitXWindow(display, child, "ZORVELANTIS", child.pid());
        ASSERT_NE(window, 0u) << "no window titled ZORVELANTIS; stderr: " << child.err();
        if (program.countsFrames)
        {
            ASSERT_TRUE(child.awaitOutput("running\n")) << child.err();
        }
        ASSERT_TRUE(child.running()) << child.err();
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        int x = 0, y = 0;
        Window ignored = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
        EXPECT_EQ(attributes.width, DisplayWidth(display, DefaultScreen(display)));
        EXPECT_EQ(attributes.height, DisplayHeight(display, DefaultScreen(display)));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);

        kit::closeXWindow(display, window);
        EXPECT_EQ(child.wait(), 0) << child.err();
        if (program.countsFrames)
        {
            int frames = 0, ticks = 0;
            ASSERT_EQ(std::sscanf(child.out().c_str(), "running\nframes %d ticks %d", &frames, &ticks), 2)
                << child.out();
            EXPECT_GE(frames, 30);
            EXPECT_GE(ticks, 30);
        }
    }
    XCloseDisplay(display);
}

// With a display the fatal paths show SDL's message box, and the program ends with code 1 once it is closed.
TEST(SystemWindow, FatalPathsShowTheirBoxAndExitWithCodeOne)
{
#ifdef __SANITIZE_ADDRESS__
    // SDL shows the box from a forked copy of the process; under AddressSanitizer that copy can hang in the
    // sanitizer's allocator, whose lock another thread held at the fork. The normal build runs this test.
    GTEST_SKIP() << "SDL's forked message box cannot run under AddressSanitizer";
#endif
    Display* display = kit::openXDisplay();
    if (display == nullptr)
    {
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    const std::pair<std::string, std::string> cases[] = {{"missing-sound", "Error"}, {"error", "Exception"}};
    for (const auto& [probe, caption] : cases)
    {
        SCOPED_TRACE(probe);
        kit::Subprocess child(ZV_PLATFORM_PROBE,
                              {{"ZV_PROBE", probe}, {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
        // SDL shows the box from a process of its own, so it is found by its caption alone.
        Window box = kit::awaitXWindow(display, child, caption, -1);
        // SDL's X11 box draws its text in a core font of the X server (the package xfonts-base).
        ASSERT_NE(box, 0u) << "no box captioned " << caption << " (X core fonts missing?); stderr: " << child.err();
        kit::closeXWindow(display, box);
        EXPECT_EQ(child.wait(), 1) << child.err();
    }
    XCloseDisplay(display);
}

} // namespace
