// The whole game played through its real window on the X server that the suite runs under: real key events in,
// what the screen shows as the only evidence out. The game is stepped from outside: it stops after each frame
// drawn, its time advancing one refresh period a frame, and the test looks at the screen every few frames. What
// the game has done by each look is a count of frames, however busy the machine is, so every wait is a number
// of the game's frames, far beyond what the game needs.
#include "authoring/Canvas.h"
#include "authoring/ImageFiles.h"
#include "kit/Subprocess.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its declarations.
#include "kit/GameScreens.h"
#include "kit/XScreen.h"
#include <X11/keysym.h>

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace
{

using kit::blobOf;
using kit::Blob;
using kit::Box;
using kit::Rgba;
using kit::Screen;
using kit::shareOf;
using kit::showsGameOver;

// The game's frames a step may take at most: 30 seconds of its time.
constexpr int CAP_FRAMES = 30 * 60;
// The game-over movie has ended once its screen has not changed for a second of the game's time.
constexpr int STILL_FRAMES = 60;
constexpr double DEGREE = std::numbers::pi / 180;

// The colours the game draws: the crab's first skin, its eyes, its jets' flames, the oil slick and the
// game-over screen's gold "SPACE / A".
bool crabRed(Rgba p)
{
    return p.r >= 150 && p.g <= 110 && p.b <= 100 && p.r - p.g >= 90;
}
bool eyeWhite(Rgba p)
{
    return p.r >= 215 && p.g >= 215 && p.b >= 205;
}
bool flame(Rgba p)
{
    return p.r >= 230 && p.g >= 100 && p.b <= 160 && p.g - p.b >= 60;
}
bool oil(Rgba p)
{
    return p.r <= 50 && p.g <= 35 && p.b <= 60 && p.g <= p.b && p.b - p.r <= 25;
}
bool gold(Rgba p)
{
    return p.r >= 220 && p.g >= 160 && p.g <= 230 && p.b <= 110;
}

Box around(double x, double y, int radius)
{
    return {static_cast<int>(x) - radius, static_cast<int>(y) - radius, static_cast<int>(x) + radius,
            static_cast<int>(y) + radius};
}

// The crab as the screen shows it: its shell, the way it leans (from its eyes) and the flame on each side.
struct CrabView
{
    Blob shell;
    double angle = 0;       // radians, clockwise on the screen; 0 with the eyes straight above the shell
    int flames[2] = {0, 0}; // flame pixels on the crab's own left and right of its middle
};

constexpr int CRAB_PIXELS = 600; // the red of a whole crab, well below what it shows at any angle
constexpr int NEAR_CRAB = 110;   // pixels from the shell's centre that hold the crab and its flames
constexpr int FLAME_PIXELS = 40; // a firing jet's flame; the pilot flame of an idle jet is far smaller
constexpr int MIDDLE = kit::SCREEN_WIDTH / 2;
// The camera follows the crab along x, so the crab stays within this band of the screen's middle.
constexpr Box CRAB_BAND{MIDDLE - 150, 22, MIDDLE + 150, kit::SCREEN_HEIGHT};

Blob shellIn(const Screen& screen)
{
    return blobOf(screen, crabRed, CRAB_BAND);
}

std::optional<CrabView> crabIn(const Screen& screen)
{
    CrabView view;
    view.shell = shellIn(screen);
    if (view.shell.count < CRAB_PIXELS)
    {
        return std::nullopt;
    }
    const Box nearby = around(view.shell.x, view.shell.y, NEAR_CRAB);
    const Blob eyes = blobOf(screen, eyeWhite, nearby);
    if (eyes.count < 8)
    {
        return std::nullopt;
    }
    view.angle = std::atan2(eyes.x - view.shell.x, view.shell.y - eyes.y);
    const double across[2] = {std::cos(view.angle), std::sin(view.angle)};
    for (int y = std::max(nearby.y0, 0); y < std::min(nearby.y1, kit::SCREEN_HEIGHT); ++y)
    {
        for (int x = std::max(nearby.x0, 0); x < std::min(nearby.x1, kit::SCREEN_WIDTH); ++x)
        {
            if (flame(kit::pixelAt(screen, kit::SCREEN_WIDTH, x, y)))
            {
                const double side = (x - view.shell.x) * across[0] + (y - view.shell.y) * across[1];
                ++view.flames[side < 0 ? 0 : 1];
            }
        }
    }
    return view;
}

// The right end of the oil slick over the screen's upper part, where the crab starts far below: the last
// column that is mostly oil, or -1.
int oilFront(const Screen& screen)
{
    int front = -1;
    for (int x = 0; x < kit::SCREEN_WIDTH; x += 2)
    {
        if (shareOf(screen, oil, {x, 60, x + 1, 420}) > 0.6)
        {
            front = x;
        }
    }
    return front;
}

bool firing(const CrabView& view, int side)
{
    return view.flames[side] >= FLAME_PIXELS;
}

// Whether two screens differ anywhere outside the debug line (on a grid of probes).
bool differ(const Screen& a, const Screen& b)
{
    for (int y = 1; y < kit::SCREEN_HEIGHT; y += 5)
    {
        for (int x = 1; x < kit::SCREEN_WIDTH; x += 5)
        {
            if (!kit::inDebugLine(x, y) &&
                !kit::near(kit::pixelAt(a, kit::SCREEN_WIDTH, x, y), kit::pixelAt(b, kit::SCREEN_WIDTH, x, y), 8))
            {
                return true;
            }
        }
    }
    return false;
}

// "SPACE / A", which the game-over movie shows from its 45th frame on, centred at (640, 640).
bool showsAdvanceHint(const Screen& screen)
{
    return blobOf(screen, gold, {440, 600, 840, 680}).count > 300;
}

double wrapped(double angle)
{
    return std::remainder(angle, 2 * std::numbers::pi);
}

class GameWindowPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = kit::openXDisplay();
        if (display == nullptr)
        {
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        }
        if (DisplayWidth(display, DefaultScreen(display)) != kit::SCREEN_WIDTH ||
            DisplayHeight(display, DefaultScreen(display)) != kit::SCREEN_HEIGHT)
        {
            GTEST_SKIP() << "the display is not 1280 by 720";
        }
        reader.emplace(display, kit::SCREEN_WIDTH, kit::SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        if (display)
        {
            for (KeySym held : {XK_Left, XK_a, XK_space})
            {
                kit::key(display, held, false);
            }
            reader.reset();
            XCloseDisplay(display);
        }
        if (!folder.empty() && !HasFailure())
        {
            std::filesystem::remove_all(folder);
        }
    }

    void startGame()
    {
        game.emplace(ZV_GAME_EXECUTABLE, kit::steppedGame());
        window = kit::awaitXWindow(display, *game, "ZORVELANTIS", game->pid());
        ASSERT_NE(window, 0u) << "no game window; stderr: " << game->err();
    }

    // Steps the game and grabs the screen until done holds for it; on a miss the last grab is kept as a picture
    // for the report.
    bool await(const std::string& what, const std::function<bool(const Screen&)>& done)
    {
        if (kit::awaitScreen(*reader, *game, done, screen, CAP_FRAMES))
        {
            return true;
        }
        ADD_FAILURE() << "the screen never showed " << what << " (last screen: " << keep(what) << ")";
        return false;
    }

    // Writes the last grab as a PNG into this process's own folder; the file's path.
    std::string keep(const std::string& what)
    {
        if (folder.empty())
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "zv-window-play-XXXXXX").string();
            folder = mkdtemp(pattern.data()) ? pattern : "";
        }
        if (folder.empty() || screen.empty())
        {
            return "none";
        }
        authoring::Canvas canvas(kit::SCREEN_WIDTH, kit::SCREEN_HEIGHT);
        for (int y = 0; y < kit::SCREEN_HEIGHT; ++y)
        {
            for (int x = 0; x < kit::SCREEN_WIDTH; ++x)
            {
                const Rgba p = kit::pixelAt(screen, kit::SCREEN_WIDTH, x, y);
                canvas.set(x, y,
                           {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b), 255});
            }
        }
        std::string file = what;
        for (char& c : file)
        {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        }
        const auto path = std::filesystem::path(folder) / (file + ".png");
        const std::vector<uint8_t> png = authoring::encodePng(canvas);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path.string();
    }

    // A key event for the game's window. Without a window manager the keyboard follows the pointer, so the
    // window is given the focus first, whatever window the pointer is over.
    void key(KeySym keysym, bool down)
    {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        kit::key(display, keysym, down);
    }

    void tap(KeySym keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }

    bool showsPicture(const kha::KFile& picture, const std::string& name)
    {
        return await(name,
                     [&](const Screen& grabbed)
                     {
                         std::string report;
                         return kit::showsPicture(grabbed, picture, report);
                     });
    }

    // Holds the keys until the screen shows the crab with the flames of exactly the jets they fire and done
    // holds for it, then lets go and waits until the flames have gone out. The crab stays in the middle all the
    // while: the view follows it.
    bool fire(std::initializer_list<KeySym> keys, bool left, bool right, const std::string& what,
              const std::function<bool(const CrabView&)>& done)
    {
        double offMiddle = 0;
        auto seen = [&](const Screen& grabbed, auto&& test)
        {
            const auto crab = crabIn(grabbed);
            offMiddle = std::max(offMiddle, crab ? std::abs(crab->shell.x - MIDDLE) : 0.0);
            return crab && test(*crab);
        };
        for (KeySym held : keys)
        {
            key(held, true);
        }
        const bool fired =
            await(what,
                  [&](const Screen& grabbed)
                  {
                      return seen(grabbed, [&](const CrabView& crab)
                                  { return firing(crab, 0) == left && firing(crab, 1) == right && done(crab); });
                  });
        for (KeySym held : keys)
        {
            key(held, false);
        }
        const bool out =
            fired &&
            await(what + ", then no flame", [&](const Screen& grabbed)
                  { return seen(grabbed, [](const CrabView& crab) { return !firing(crab, 0) && !firing(crab, 1); }); });
        EXPECT_LT(offMiddle, 30) << what << ": the view did not follow the crab";
        return out;
    }

    // A test of successive views for fire: the crab has turned by 30 degrees one way (+1 clockwise, -1
    // counter-clockwise) from the farthest it leaned the other way since the jet was fired. The angle is
    // followed from view to view, so it stays right past a half turn.
    static std::function<bool(const CrabView&)> turns(int way)
    {
        return [way, angle = std::optional<double>(),
                farthest = std::numeric_limits<double>::infinity()](const CrabView& crab) mutable
        {
            angle = angle ? *angle + wrapped(crab.angle - *angle) : crab.angle;
            farthest = std::min(farthest, way * *angle);
            return way * *angle - farthest >= 30 * DEGREE;
        };
    }

    Display* display = nullptr;
    std::optional<kit::ScreenReader> reader;
    std::optional<kit::Subprocess> game;
    Window window = 0;
    Screen screen;
    std::string folder;
};

TEST_F(GameWindowPlay, LevelJetsOilGameOverAFreshLevelThenTheWindowClosed)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    const kha::KFile tuto = kit::decoded("tuto");
    ASSERT_TRUE(showsPicture(kit::decoded("inicio"), "the title"));
    tap(XK_space);
    ASSERT_TRUE(showsPicture(tuto, "the tutorial"));
    tap(XK_space);

    // The level: the crab in the middle of the screen, 200 pixels below its centre, upright; the oil slick
    // creeping in from the left. (The tutorial shows crabs too.)
    ASSERT_TRUE(await("the crab",
                      [&](const Screen& grabbed)
                      {
                          int probes = 0;
                          return kit::matchingProbes(grabbed, tuto, probes) < probes / 2 && crabIn(grabbed).has_value();
                      }));
    const CrabView start = *crabIn(screen);
    EXPECT_NEAR(start.shell.x, MIDDLE, 12);
    EXPECT_NEAR(start.shell.y, 555, 15);
    EXPECT_NEAR(start.angle, 0, 10 * DEGREE);
    EXPECT_FALSE(firing(start, 0) || firing(start, 1));
    ASSERT_TRUE(await("the oil slick at the left edge", [](const Screen& grabbed) { return oilFront(grabbed) >= 0; }));
    const int slick = oilFront(screen);
    ASSERT_TRUE(
        await("the oil slick moving in", [&](const Screen& grabbed) { return oilFront(grabbed) >= slick + 40; }));

    // Both jets: two flames, no turn, and the crab rises.
    ASSERT_TRUE(fire({XK_Left, XK_a}, true, true, "both flames lifting the crab",
                     [&](const CrabView& crab)
                     { return crab.shell.y < start.shell.y - 60 && std::abs(crab.angle) < 15 * DEGREE; }));
    // The right jet (A) lifts the crab's right side: it turns counter-clockwise; the left jet the other way.
    ASSERT_TRUE(fire({XK_a}, false, true, "the right flame turning the crab counter-clockwise", turns(-1)));
    ASSERT_TRUE(fire({XK_Left}, true, false, "the left flame turning the crab clockwise", turns(+1)));

    // Left alone, the crab is caught by the slick: it bursts at the slick's front.
    CrabView last = start;
    ASSERT_TRUE(await("the oil catching the crab",
                      [&](const Screen& grabbed)
                      {
                          if (shellIn(grabbed).count >= CRAB_PIXELS)
                          {
                              last = crabIn(grabbed).value_or(last);
                              return false;
                          }
                          return true;
                      }));
    EXPECT_GT(shareOf(screen, oil,
                      {static_cast<int>(last.shell.x) - 120, static_cast<int>(last.shell.y) - 30,
                       static_cast<int>(last.shell.x) - 50, static_cast<int>(last.shell.y) + 30}),
              0.5)
        << "no oil slick where the crab was caught: " << keep("caught");

    // The game-over movie: Space pressed as soon as it shows changes nothing, then or when the movie ends (the
    // press is not remembered); the movie plays on to its last frame, which stays.
    ASSERT_TRUE(await("the game-over screen", showsGameOver));
    tap(XK_space);
    Screen previous = screen;
    int still = 0;
    ASSERT_TRUE(await("the game-over movie at its end",
                      [&](const Screen& grabbed)
                      {
                          if (!showsGameOver(grabbed))
                          {
                              return true;
                          }
                          still = differ(previous, grabbed) ? 0 : still + kit::FRAMES_PER_LOOK;
                          previous = grabbed;
                          return showsAdvanceHint(grabbed) && still >= STILL_FRAMES;
                      }));
    ASSERT_TRUE(showsGameOver(screen) && showsAdvanceHint(screen))
        << "the game-over screen left on Space during its movie or without a press after it: "
        << keep("game over at its end");

    // Space after the movie starts a fresh level: the crab back at its start.
    tap(XK_space);
    ASSERT_TRUE(await("a fresh level",
                      [&](const Screen& grabbed)
                      {
                          const auto crab = crabIn(grabbed);
                          return crab && std::abs(crab->shell.x - start.shell.x) < 12 &&
                                 std::abs(crab->shell.y - start.shell.y) < 15;
                      }));

    // The window closed as a window manager closes it: the game ends with exit code 0.
    kit::closeXWindow(display, window);
    const auto code = game->wait();
    ASSERT_TRUE(code.has_value()) << "the game did not end after its window was closed";
    EXPECT_EQ(*code, 0) << game->err();
}

} // namespace
