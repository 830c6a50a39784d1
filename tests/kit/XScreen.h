#pragma once

// Driving the game's real window on the X server that the suite runs under (xvfb-run, 1280 by 720): finding
// the window, reading the screen, typing through XTest and closing the window as a window manager would.
// Include after gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kha/FileReader.h"
#include "kha/KFile.h"
#include "kit/Pixels.h"
#include "kit/SafetyBound.h"
#include "kit/XWindows.h"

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

// The debug line's corner, whose text changes on its own.
inline bool inDebugLine(int x, int y)
{
    return x < 300 && y < 22;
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
            if (inDebugLine(x, y))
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

// Whether a grabbed screen shows the picture over every probe; the report says how many match.
inline bool showsPicture(const std::vector<uint8_t>& screen, const kha::KFile& picture, std::string& report)
{
    int probes = 0;
    const int matching = matchingProbes(screen, picture, probes);
    report = std::to_string(matching) + " of " + std::to_string(probes) + " probes match";
    return probes > 0 && matching == probes;
}

// Whether the screen shows the picture over every probe now.
inline bool showsPicture(Display* display, const kha::KFile& picture, std::string& report)
{
    return showsPicture(grabScreen(display, SCREEN_WIDTH, SCREEN_HEIGHT), picture, report);
}

// Waits until the screen shows the picture; false when the game ended (or hung past the safety bound) first.
inline bool awaitPicture(Display* display, Subprocess& game, const kha::KFile& picture, std::string& report)
{
    using namespace std::chrono_literals;
    const auto bound = std::chrono::steady_clock::now() + kSafetyBound;
    while (!showsPicture(display, picture, report))
    {
        if (!game.running() || std::chrono::steady_clock::now() >= bound)
        {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// A key of the keyboard goes down or up, as if typed on the X server.
inline void key(Display* display, KeySym keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XFlush(display);
}

// A picture of the game's folder, decoded (empty when the file is missing or broken).
inline kha::KFile decoded(const std::string& name)
{
    auto bytes = kha::FileReader::read(name + ".k");
    return bytes ? kha::KFile::read(*bytes, name + ".k") : kha::KFile{};
}

} // namespace kit
