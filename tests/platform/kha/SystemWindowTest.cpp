#include "kit/Subprocess.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// The top-level window of that title, or 0.
Window findWindow(Display* display, const std::string& title)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
    {
        return 0;
    }
    for (unsigned int index = 0; index < count && !found; ++index)
    {
        char* name = nullptr;
        if (XFetchName(display, children[index], &name) && name)
        {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(display, children[index], &attributes) &&
                attributes.map_state == IsViewable)
            {
                found = children[index];
            }
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

// The program on the X server that scripts/test.sh starts (1280 by 720, no window manager): its window
// covers the display, the loop runs for a few seconds, and closing the window ends the program cleanly.
TEST(SystemWindow, GameWindowCoversTheDisplayRunsAndClosesCleanly)
{
    const char* displayName = std::getenv("DISPLAY");
    if (displayName == nullptr)
    {
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    Display* display = XOpenDisplay(displayName);
    ASSERT_NE(display, nullptr);

    kit::Subprocess child(ZV_PLATFORM_PROBE, {{"ZV_PROBE", "window"}, {"SDL_VIDEODRIVER", std::nullopt},
                                              {"SDL_AUDIODRIVER", "dummy"}});
    Window window = 0;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!window && child.running() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(50ms);
        window = findWindow(display, "ZORVELANTIS");
    }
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

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    EXPECT_EQ(child.wait(30s), 0) << child.err();
    XCloseDisplay(display);
    int frames = 0, ticks = 0;
    ASSERT_EQ(std::sscanf(child.out().c_str(), "frames %d ticks %d", &frames, &ticks), 2) << child.out();
    // Three seconds of a running loop: many frames and, at 1/60 s a tick, many ticks.
    EXPECT_GT(frames, 30);
    EXPECT_GT(ticks, 30);
}

} // namespace
