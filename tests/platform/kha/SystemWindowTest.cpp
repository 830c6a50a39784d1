#include "kit/Subprocess.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kit/XScreen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Other tests open and close windows on the same server meanwhile: a window may be gone by the time it is
// asked about, which is no failure here.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

using kit::closeWindow;
using kit::findWindow;

// Waits for a viewable top-level window of that title while the child runs; 0 when none came.
Window awaitWindow(Display* display, kit::Subprocess& child, const std::string& title, long pid)
{
    Window window = 0;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!window && child.running() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(50ms);
        window = findWindow(display, title, pid);
    }
    return window;
}

// Opens the X display, or says why not.
Display* openDisplay()
{
    const char* displayName = std::getenv("DISPLAY");
    Display* display = displayName ? XOpenDisplay(displayName) : nullptr;
    if (display)
    {
        XSetErrorHandler(ignoreErrors);
    }
    return display;
}

// On the X server that scripts/test.sh starts (1280 by 720, no window manager), the game and the probe
// (which runs the game's options on the bare platform and counts its frames and ticks): the window covers
// the display, the loop runs for a few seconds, and closing the window ends the program cleanly.
TEST(SystemWindow, GameWindowCoversTheDisplayRunsAndClosesCleanly)
{
    Display* display = openDisplay();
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
        Window window = awaitWindow(display, child, "ZORVELANTIS", child.pid());
        ASSERT_NE(window, 0u) << "no window titled ZORVELANTIS; stderr: " << child.err();

        std::this_thread::sleep_for(3s);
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

        closeWindow(display, window);
        EXPECT_EQ(child.wait(30s), 0) << child.err();
        if (program.countsFrames)
        {
            int frames = 0, ticks = 0;
            ASSERT_EQ(std::sscanf(child.out().c_str(), "frames %d ticks %d", &frames, &ticks), 2) << child.out();
            // Three seconds of a running loop: many frames and, at 1/60 s a tick, many ticks.
            EXPECT_GT(frames, 30);
            EXPECT_GT(ticks, 30);
        }
    }
    XCloseDisplay(display);
}

// With a display the fatal paths show SDL's message box, and the program ends with code 1 once it is closed.
TEST(SystemWindow, FatalPathsShowTheirBoxAndExitWithCodeOne)
{
    Display* display = openDisplay();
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
        Window box = awaitWindow(display, child, caption, -1);
        ASSERT_NE(box, 0u) << "no box captioned " << caption << "; stderr: " << child.err();
        closeWindow(display, box);
        EXPECT_EQ(child.wait(30s), 1) << child.err();
    }
    XCloseDisplay(display);
}

} // namespace
