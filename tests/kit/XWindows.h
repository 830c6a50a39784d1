#pragma once

#include "kit/Subprocess.h"

// Xlib's macros (None, Bool) break gtest's declarations: include this after gtest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace kit
{

// Windows of other processes come and go while they are asked about: a window gone meanwhile is no failure.
inline int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The X display of DISPLAY with errors about vanished windows ignored, or null when DISPLAY is not set. A
// display that is set but does not open is a failure, never a reason to skip. A busy server refuses some
// connections for a moment (its queue of connections to accept is full), so a refused one is tried again.
inline Display* openXDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr)
    {
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    const auto bound = std::chrono::steady_clock::now() + kSafetyBound;
    while (display == nullptr && std::chrono::steady_clock::now() < bound)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        display = XOpenDisplay(name);
    }
    if (display == nullptr)
    {
        throw std::runtime_error(std::string("cannot open the X display ") + name);
    }
    XSetErrorHandler(ignoreXErrors);
    return display;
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
inline Window findXWindow(Display* display, const std::string& title, long pid)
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

// Waits for a viewable top-level window of that title while the child runs; 0 when the child ended first
// (or hung past the safety bound).
inline Window awaitXWindow(Display* display, Subprocess& child, const std::string& title, long pid)
{
    Window window = 0;
    const auto bound = std::chrono::steady_clock::now() + kSafetyBound;
    while (!window && child.running() && std::chrono::steady_clock::now() < bound)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = findXWindow(display, title, pid);
    }
    return window;
}

// Raises the window and gives it the keyboard, as a player's click does: typed keys go to it, whichever
// window had the focus before (a window that is gone may have left the focus nowhere).
inline void focusXWindow(Display* display, Window window)
{
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// What a window manager sends when the user closes a window.
inline void closeXWindow(Display* display, Window window)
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

} // namespace kit
