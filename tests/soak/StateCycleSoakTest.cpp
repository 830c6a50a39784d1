// The title, tutorial, level, game-over and win screens cycled through the real simulation on a hand-driven
// clock: every GL object a screen makes must be given back, and the process must not grow. ZV_SOAK_CYCLES
// sets the number of cycles (default 200, that is 1,000 state changes).
#include "Global.h"
#include "loading/GameFixture.h"
#include "kha/GlObject.h"
#include "states/GameOver.h"
#include "states/Gamestate.h"
#include "states/Menu.h"
#include "states/Tuto.h"
#include "states/Win.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

namespace soakTests
{

namespace
{

// Resident memory of this process, MiB.
double residentMib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

int32_t cycles()
{
    const char* value = std::getenv("ZV_SOAK_CYCLES");
    return value ? std::max(1, std::atoi(value)) : 200;
}

struct Figures
{
    int64_t glObjects;
    double mib;
};

class StateCycleSoak : public loadingTests::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Global::reset();
        Global::seed(1);
    }

    void TearDown() override
    {
        Global::reset();
        GameFixture::TearDown();
    }

    // Changes to the state, then frames enough for it to load, start and draw.
    void show(std::shared_ptr<com::framework::utils::State> state)
    {
        com::framework::Simulation::i->changeState(std::move(state));
        for (int32_t count = 0; count < 4; ++count)
        {
            frame();
        }
    }

    void cycle()
    {
        show(std::make_shared<states::Menu>());
        show(std::make_shared<states::Tuto>());
        show(std::make_shared<states::Gamestate>());
        show(std::make_shared<states::GameOver>());
        show(std::make_shared<states::Win>());
    }
};

} // namespace

TEST_F(StateCycleSoak, ScreensCycledGiveBackEveryGlObjectAndMemoryStaysFlat)
{
    start([] { return std::make_shared<states::Menu>(); });
    settle();
    const int32_t total = cycles();
    std::vector<std::pair<int32_t, Figures>> figures;
    for (int32_t count = 1; count <= total; ++count)
    {
        cycle();
        if (count == 1 || count == 10 || count == 100 || count == total || count % 100 == 0)
        {
            figures.emplace_back(count, Figures{kha::GlObject::liveCount(), residentMib()});
            std::printf("soak: after cycle %d (%d state changes): %lld live GL objects, %.1f MiB resident\n", count,
                        count * 5, static_cast<long long>(figures.back().second.glObjects),
                        figures.back().second.mib);
            std::fflush(stdout);
        }
    }
    const Figures first = figures.front().second;
    // Allocator caches and the driver settle during the first cycles; from cycle 10 on memory must stay flat.
    const Figures settled = figures.size() > 1 ? figures[1].second : first;
    const Figures last = figures.back().second;
    EXPECT_EQ(last.glObjects, first.glObjects);
    EXPECT_LE(last.mib, settled.mib * 1.05 + 16.0);
}

} // namespace soakTests
