#include "kha/FileReader.h"
#include "kha/KFile.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kit/XWindows.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// The screen as RGBA8 rows, top first (alpha 255).
std::vector<uint8_t> grabScreen(Display* display, int width, int height)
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

// How many probes of a grid over the screen (outside the debug line's corner) show the picture.
int matchingProbes(const std::vector<uint8_t>& screen, const kha::KFile& picture, int& probes)
{
    int matching = 0;
    probes = 0;
    for (int y = 4; y < 720; y += 37)
    {
        for (int x = 3; x < 1280; x += 41)
        {
            if (x < 300 && y < 22)
            {
                continue;
            }
            ++probes;
            const auto want = kit::pixelAt(picture.data, 1280, x, y);
            matching += kit::near(kit::pixelAt(screen, 1280, x, y), {want.r, want.g, want.b, 255}, 2);
        }
    }
    return matching;
}

// Whether the screen shows the picture over every probe now; the report says how many match.
bool showsPicture(Display* display, const kha::KFile& picture, std::string& report)
{
    int probes = 0;
    const int matching = matchingProbes(grabScreen(display, 1280, 720), picture, probes);
    report = std::to_string(matching) + " of " + std::to_string(probes) + " probes match";
    return probes > 0 && matching == probes;
}

// Waits until the screen shows the picture; false when the game ended (or hung) first.
bool awaitPicture(Display* display, kit::Subprocess& game, const kha::KFile& picture, std::string& report)
{
    const auto bound = std::chrono::steady_clock::now() + kit::kSafetyBound;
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

void key(Display* display, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), down ? True : False, CurrentTime);
    XFlush(display);
}

kha::KFile decoded(const std::string& name)
{
    auto bytes = kha::FileReader::read(name + ".k");
    return bytes ? kha::KFile::read(*bytes, name + ".k") : kha::KFile{};
}

// The game as a player starts it, on the X server that scripts/test.sh runs (1280 by 720): the title picture
// fills the window under the debug line, Space shows the tutorial, and holding Space goes no further.
TEST(GameWindow, TitleThenTutorialOnSpace)
{
    Display* display = kit::openXDisplay();
    if (display == nullptr)
    {
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    if (DisplayWidth(display, DefaultScreen(display)) != 1280 || DisplayHeight(display, DefaultScreen(display)) != 720)
    {
        XCloseDisplay(display);
        GTEST_SKIP() << "the display is not 1280 by 720";
    }
    const kha::KFile inicio = decoded("inicio");
    const kha::KFile tuto = decoded("tuto");
    ASSERT_EQ(inicio.width, 1280);
    ASSERT_EQ(tuto.width, 1280);

    kit::Subprocess game(ZV_GAME_EXECUTABLE, {{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
    const Window window = kit::awaitXWindow(display, game, "ZORVELANTIS", game.pid());
    ASSERT_NE(window, 0u) << "no game window; stderr: " << game.err();
    kit::focusXWindow(display, window);

    std::string report;
    ASSERT_TRUE(awaitPicture(display, game, inicio, report)) << "title: " << report;
    // The debug line covers the top-left corner.
    const auto screen = grabScreen(display, 1280, 720);
    int covered = 0, probes = 0;
    for (int y = 1; y < 18; y += 2)
    {
        for (int x = 1; x < 290; x += 4, ++probes)
        {
            covered += !kit::near(kit::pixelAt(screen, 1280, x, y), kit::pixelAt(inicio.data, 1280, x, y), 8);
        }
    }
    EXPECT_GT(covered, probes / 2) << "no debug line at the top left";

    // Space held: the title gives way to the tutorial, which the same press never leaves. The pauses give
    // the game frames in which to go wrong; a slow machine runs fewer of them, which cannot fail the test.
    key(display, true);
    ASSERT_TRUE(awaitPicture(display, game, tuto, report)) << "tutorial: " << report;
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(showsPicture(display, tuto, report)) << "tutorial while Space is held: " << report;
    key(display, false);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(showsPicture(display, tuto, report)) << "tutorial after Space: " << report;
    EXPECT_TRUE(game.running()) << game.err();
    XCloseDisplay(display);
}

} // namespace
