#pragma once

// Driving the game's real window on the X server that the suite runs under (xvfb-run, 1280 by 720): finding
// the window, reading the screen, typing through XTest and closing the window as a window manager would.
// Include after gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kha/FileReader.h"
#include "kha/KFile.h"
#include "kit/Pixels.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kit
{

// The screen size the suite's X server has.
inline constexpr int SCREEN_WIDTH = 1280;
inline constexpr int SCREEN_HEIGHT = 720;

// Windows of other tests come and go while this one lists them: an error about a window that is gone is
// not fatal here (Xlib's default handler ends the process).
inline void tolerateXErrors()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

// The process id SDL stores on its windows, or -1.
inline long windowPid(Display* display, Window window)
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
inline Window findWindow(Display* display, const std::string& title, long pid = -1)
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

// The screen as RGBA8 rows, top first (alpha 255).
inline std::vector<uint8_t> grabScreen(Display* display, int width, int height)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<uint8_t> rgba;
    if (!image)
    {
        return rgba;
    }
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgba.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            rgba.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            rgba.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
            rgba.push_back(255);
        }
    }
    XDestroyImage(image);
    return rgba;
}

// Grabs the whole screen until done (screen) holds, a short pause between grabs; false once cap has passed.
// screen keeps the last grab.
template <class Done>
bool awaitScreen(Display* display, Done done, std::vector<uint8_t>& screen, std::chrono::milliseconds cap)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + cap;
    do
    {
        screen = grabScreen(display, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!screen.empty() && done(screen))
        {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// How many probes of a grid over the screen (outside the debug line's corner) show the picture.
inline int matchingProbes(const std::vector<uint8_t>& screen, const kha::KFile& picture, int& probes)
{
    int matching = 0;
    probes = 0;
    for (int y = 4; y < SCREEN_HEIGHT; y += 37)
    {
        for (int x = 3; x < SCREEN_WIDTH; x += 41)
        {
            if (x < 300 && y < 22)
            {
                continue;
            }
            ++probes;
            const auto want = pixelAt(picture.data, SCREEN_WIDTH, x, y);
            matching += near(pixelAt(screen, SCREEN_WIDTH, x, y), {want.r, want.g, want.b, 255}, 2);
        }
    }
    return matching;
}

// Waits until the screen shows the picture over every probe; false after 20 seconds.
inline bool awaitPicture(Display* display, const kha::KFile& picture, std::string& report)
{
    int matching = 0, probes = 0;
    std::vector<uint8_t> screen;
    const bool shown = awaitScreen(
        display,
        [&](const std::vector<uint8_t>& grabbed)
        {
            matching = matchingProbes(grabbed, picture, probes);
            return probes > 0 && matching == probes;
        },
        screen, std::chrono::seconds(20));
    report = std::to_string(matching) + " of " + std::to_string(probes) + " probes match";
    return shown;
}

// A key of the keyboard goes down or up, as if typed on the X server.
inline void key(Display* display, KeySym keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XFlush(display);
}

// Asks the window to close, as a window manager does when its close button is pressed (WM_DELETE_WINDOW).
inline void closeWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A picture of the game's folder, decoded (empty when the file is missing or broken).
inline kha::KFile decoded(const std::string& name)
{
    auto bytes = kha::FileReader::read(name + ".k");
    return bytes ? kha::KFile::read(*bytes, name + ".k") : kha::KFile{};
}

} // namespace kit
