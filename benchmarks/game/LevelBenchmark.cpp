// An hour of scripted random play (216,000 ticks from a fixed seed) on the real asset files, headless. Every
// tick runs; every Nth tick is a whole loop pass (tick and render), the others run the tick alone, as a pass
// that catches up several ticks does. Prints, over the rendered frames spent in the level, the median
// milliseconds of the main thread's CPU time and of wall time per frame and the median and largest draw
// calls per frame; then the median CPU time of a tick alone and the largest live counts seen.
//
// Usage (from the game folder, which holds the asset files):
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench_level [ticks] [render every N ticks]
//   defaults: 216000 ticks, a render every 60 ticks (one a second).

#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "game/RandomPlay.h"
#include "loading/GameFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace
{

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class T> T median(std::vector<T> values)
{
    if (values.empty())
    {
        return T{};
    }
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The game tests' headless platform set-up, driven by hand.
class Level : public loadingTests::GameFixture
{
public:
    void TestBody() override {}

    void run(int64_t ticks, int64_t renderEvery)
    {
        SetUp();
        Global::reset();
        Global::seed(1);
        start([] { return std::make_shared<states::Gamestate>(); });
        frame();
        settle();

        std::vector<double> frameCpu, frameWall, tickCpu;
        std::vector<int32_t> draws;
        gameTests::RandomPlay::Census largest;
        int64_t count = 0;
        gameTests::RandomPlay play(7,
                                   [&]
                                   {
                                       const bool inLevel = gameTests::RandomPlay::census().inLevel;
                                       const double cpu = threadCpuMs();
                                       const double wall = wallMs();
                                       if (++count % renderEvery == 0)
                                       {
                                           frame();
                                           if (inLevel)
                                           {
                                               frameCpu.push_back(threadCpuMs() - cpu);
                                               frameWall.push_back(wallMs() - wall);
                                               draws.push_back(com::gEngine::GEngine::lastDrawCount);
                                           }
                                           return;
                                       }
                                       com::framework::Simulation::i->update(STEP);
                                       com::framework::utils::Input::i->update();
                                       if (inLevel)
                                       {
                                           tickCpu.push_back(threadCpuMs() - cpu);
                                       }
                                   });
        for (int64_t k = 0; k < ticks; ++k)
        {
            play.playFrame();
            const auto census = gameTests::RandomPlay::census();
            largest.keepLargest(census);
            if (!largest.finite)
            {
                std::printf("non-finite position at tick %lld\n", static_cast<long long>(k));
                std::exit(1);
            }
        }
        std::printf("ticks %lld, rendered level frames %zu\n", static_cast<long long>(ticks), frameCpu.size());
        std::printf("level frame (tick + render): median %.3f ms CPU (main thread), %.3f ms wall\n", median(frameCpu),
                    median(frameWall));
        std::printf("draw calls per level frame: median %d, largest %d\n", median(draws),
                    draws.empty() ? 0 : *std::max_element(draws.begin(), draws.end()));
        std::printf("level tick alone: median %.4f ms CPU\n", median(tickCpu));
        std::printf("largest live: %d bodies, %d entities, %d obstacles, %d drawables in the middle layer\n",
                    largest.bodies, largest.entities, largest.obstacles, largest.drawables);
        Global::reset();
        TearDown();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int64_t ticks = argc > 1 ? std::atoll(argv[1]) : 216000;
    const int64_t renderEvery = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 60;
    std::filesystem::current_path(ZV_GAME_DIR);
    Level level;
    level.run(ticks, renderEvery);
    return 0;
}
