#include "kit/Subprocess.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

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

// The process id SDL stores on its windows, or -1.
long windowPid(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
    {
        pid = *reinterpret_cast<long*>(data);
    }
    XFree(data);
    return pid;
}

// The viewable top-level window of that title (and of that process, unless pid is -1), or 0.
Window findWindow(Display* display, const std::string& title, long pid)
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
        // WM_NAME as stored (SDL's message box stores it as UTF-8, which XFetchName does not return).
        XTextProperty name{};
        if (XGetWMName(display, children[index], &name) && name.value)
        {
            XWindowAttributes attributes;
            std::string text(reinterpret_cast<const char*>(name.value), name.nitems);
            if (title == text && XGetWindowAttributes(display, children[index], &attributes) &&
                attributes.map_state == IsViewable && (pid == -1 || windowPid(display, children[index]) == pid))
            {
                found = children[index];
            }
            XFree(name.value);
        }
    }
    XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
void closeWindow(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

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
