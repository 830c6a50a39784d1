#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kit/XScreen.h"
#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The title must show within this many frames of the game's start, the tutorial within this many of Space.
constexpr int SHOW_FRAMES = 600;

using kit::awaitPicture;
using kit::decoded;
using kit::showsPicture;

void key(Display* display, bool down)
{
    kit::key(display, XK_space, down);
}

// The game on the X server that scripts/test.sh runs (1280 by 720), stepped frame by frame: the title picture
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
    // Closed last, after the screen reader that uses it.
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> connection(display, XCloseDisplay);
    const kha::KFile inicio = decoded("inicio");
    const kha::KFile tuto = decoded("tuto");
    ASSERT_EQ(inicio.width, 1280);
    ASSERT_EQ(tuto.width, 1280);

    kit::Subprocess game(ZV_GAME_EXECUTABLE, kit::steppedGame());
    const Window window = kit::awaitXWindow(display, game, "ZORVELANTIS", game.pid());
    ASSERT_NE(window, 0u) << "no game window; stderr: " << game.err();
    kit::focusXWindow(display, window);

    std::string report;
    kit::ScreenReader reader(display, 1280, 720);
    ASSERT_TRUE(awaitPicture(reader, game, inicio, report, SHOW_FRAMES)) << "title: " << report;
    // The debug line covers the top-left corner.
    const auto screen = reader.read();
    int covered = 0, probes = 0;
    for (int y = 1; y < 18; y += 2)
    {
        for (int x = 1; x < 290; x += 4, ++probes)
        {
            covered += !kit::near(kit::pixelAt(screen, 1280, x, y), kit::pixelAt(inicio.data, 1280, x, y), 8);
        }
    }
    EXPECT_GT(covered, probes / 2) << "no debug line at the top left";

    // Space held: the title gives way to the tutorial, which the same press never leaves, neither in a second
    // of holding it nor after it is let go.
    key(display, true);
    ASSERT_TRUE(awaitPicture(reader, game, tuto, report, SHOW_FRAMES)) << "tutorial: " << report;
    ASSERT_TRUE(game.step(60));
    EXPECT_TRUE(showsPicture(reader, tuto, report)) << "tutorial while Space is held: " << report;
    key(display, false);
    ASSERT_TRUE(game.step(20));
    EXPECT_TRUE(showsPicture(reader, tuto, report)) << "tutorial after Space: " << report;
    EXPECT_TRUE(game.running()) << game.err();
}

} // namespace
