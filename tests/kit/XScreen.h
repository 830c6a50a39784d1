#pragma once

// Driving the game's real window on the X server that the suite runs under (xvfb-run, 1280 by 720): finding
// the window, reading the screen, typing through XTest and closing the window as a window manager would.
// Include after gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kha/FileReader.h"
#include "kha/KFile.h"
#include "kit/Pixels.h"
#include "kit/ScreenReader.h"
#include "kit/XWindows.h"

#include <X11/extensions/XTest.h>

#include <cstdint>
#include <string>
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

// The environment of the game as a window test starts it: stepped from outside (it stops after each frame drawn,
// time advancing one refresh period a frame), on the X display, with no sound device.
inline Subprocess::Environment steppedGame()
{
    return {{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}, {"ZV_STEP_FRAMES", "1"}};
}

// Frames the game draws between two looks at the screen.
inline constexpr int FRAMES_PER_LOOK = 3;

// Lets the stepped game draw frames, FRAMES_PER_LOOK at a time, and grabs the screen after each step until
// done (screen) holds; false once the game has drawn maxFrames frames or ended. screen keeps the last grab.
// What the game has done by each look is a count of frames, however fast the game or the test runs.
template <class Done>
bool awaitScreen(ScreenReader& reader, Subprocess& game, Done done, std::vector<uint8_t>& screen, int maxFrames)
{
    for (int frames = 0; frames < maxFrames; frames += FRAMES_PER_LOOK)
    {
        if (!game.step(FRAMES_PER_LOOK))
        {
            return false;
        }
        if (reader.read(screen) && done(screen))
        {
            return true;
        }
    }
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
inline bool showsPicture(ScreenReader& reader, const kha::KFile& picture, std::string& report)
{
    return showsPicture(reader.read(), picture, report);
}

// Steps the game until the screen shows the picture; false when it has not after maxFrames frames. The report
// says how many probes of the last grab match.
inline bool awaitPicture(ScreenReader& reader, Subprocess& game, const kha::KFile& picture, std::string& report,
                         int maxFrames)
{
    std::vector<uint8_t> screen;
    return awaitScreen(
        reader, game, [&](const std::vector<uint8_t>& grabbed) { return showsPicture(grabbed, picture, report); },
        screen, maxFrames);
}

// A key of the keyboard goes down or up, as if typed on the X server.
inline void key(Display* display, KeySym keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    // Once the server has answered, the event is on its way to the window's program.
    XSync(display, False);
}

// A picture of the game's folder, decoded (empty when the file is missing or broken).
inline kha::KFile decoded(const std::string& name)
{
    auto bytes = kha::FileReader::read(name + ".k");
    return bytes ? kha::KFile::read(*bytes, name + ".k") : kha::KFile{};
}

} // namespace kit
