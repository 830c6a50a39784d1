// The game in its real window, in real time, with the crab left alone: Space on the title and on the tutorial,
// then nothing until the oil has caught the crab and the game-over screen shows. Prints the real seconds from
// the level's first picture to the game-over screen's. The game's own time for that stretch is the same on
// every run, so on any display the figure should be the same: a clock that runs fast or slow shows here.
//
// Usage, from the game folder under an X server of 1280 by 720 (xvfb-run -s "-screen 0 1280x720x24"):
//   bench_window_clock [runs]
// Extra environment for the game, such as SDL_VIDEO_X11_FORCE_EGL=1 for the EGL path, is passed on.
#include "kit/Subprocess.h"
// After the test kit's other headers: Xlib's macros would break their declarations.
#include "kit/GameScreens.h"
#include "kit/XScreen.h"
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

// Reads the screen in real time until it shows what done asks; the time it first did, or nullopt once the game has
// ended or the safety bound has passed.
template <class Done>
std::optional<Clock::time_point> firstShown(kit::ScreenReader& reader, kit::Subprocess& game, Done done)
{
    const auto bound = Clock::now() + kit::kSafetyBound;
    kit::Screen screen;
    while (game.running() && Clock::now() < bound)
    {
        if (reader.read(screen) && done(screen))
        {
            return Clock::now();
        }
    }
    return std::nullopt;
}

bool shows(const kit::Screen& screen, const kha::KFile& picture)
{
    std::string report;
    return kit::showsPicture(screen, picture, report);
}

// One run: the real seconds from the level to the game-over screen, or a negative number when a screen
// never showed.
double levelToGameOver(Display* display, kit::ScreenReader& reader)
{
    kit::Subprocess game(ZV_GAME_EXECUTABLE, {{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
    const Window window = kit::awaitXWindow(display, game, "ZORVELANTIS", game.pid());
    if (window == 0)
    {
        std::fprintf(stderr, "no game window: %s\n", game.err().c_str());
        return -1;
    }
    kit::focusXWindow(display, window);
    const kha::KFile title = kit::decoded("inicio");
    const kha::KFile tutorial = kit::decoded("tuto");
    auto tap = [&]
    {
        kit::key(display, XK_space, true);
        kit::key(display, XK_space, false);
    };
    if (!firstShown(reader, game, [&](const kit::Screen& screen) { return shows(screen, title); }))
    {
        return -1;
    }
    tap();
    if (!firstShown(reader, game, [&](const kit::Screen& screen) { return shows(screen, tutorial); }))
    {
        return -1;
    }
    tap();
    const auto level = firstShown(reader, game,
                                  [&](const kit::Screen& screen)
                                  {
                                      int probes = 0;
                                      return kit::matchingProbes(screen, tutorial, probes) < probes / 2;
                                  });
    const auto gameOver = level ? firstShown(reader, game, kit::showsGameOver) : std::nullopt;
    kit::closeXWindow(display, window);
    game.wait();
    return gameOver ? std::chrono::duration<double>(*gameOver - *level).count() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    Display* display = kit::openXDisplay();
    if (display == nullptr)
    {
        std::fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    int status = 0;
    {
        kit::ScreenReader reader(display, kit::SCREEN_WIDTH, kit::SCREEN_HEIGHT);
        for (int run = 1; run <= runs; ++run)
        {
            const double seconds = levelToGameOver(display, reader);
            if (seconds < 0)
            {
                std::printf("run %d: a screen never showed\n", run);
                status = 1;
                continue;
            }
            std::printf("run %d: %.2f s of real time from the level to the game-over screen\n", run, seconds);
            std::fflush(stdout);
        }
    }
    XCloseDisplay(display);
    return status;
}
