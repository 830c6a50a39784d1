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
#include <algorithm>
#include <utility>
#include <vector>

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
    // Textures, render targets (framebuffer objects), vertex and index buffers, and every GL object.
    int64_t textures;
    int64_t renderTargets;
    int64_t buffers;
    int64_t glObjects;
    double mib;
    bool operator==(const Figures& other) const
    {
        return textures == other.textures && renderTargets == other.renderTargets && buffers == other.buffers &&
               glObjects == other.glObjects;
    }
};

Figures now()
{
    using Kind = kha::GlObject::Kind;
    return {kha::GlObject::liveCount(Kind::Texture), kha::GlObject::liveCount(Kind::Framebuffer),
            kha::GlObject::liveCount(Kind::Buffer), kha::GlObject::liveCount(), residentMib()};
}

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
        if (count == 1 || count == 10 || count == total / 2 || count == total || count % 100 == 0)
        {
            const Figures f = now();
            figures.emplace_back(count, f);
            std::printf("soak: after cycle %d (%d state changes): %lld textures, %lld render targets, %lld vertex and "
                        "index buffers, %lld GL objects in all, %.1f MiB resident\n",
                        count, count * 5, static_cast<long long>(f.textures), static_cast<long long>(f.renderTargets),
                        static_cast<long long>(f.buffers), static_cast<long long>(f.glObjects), f.mib);
            std::fflush(stdout);
        }
    }
    const Figures first = figures.front().second;
    // Allocator caches (and ASan's quarantine) fill during the first half; the second half must stay flat.
    Figures settled = first;
    for (const auto& [count, figure] : figures)
    {
        if (count <= total / 2)
        {
            settled = figure;
        }
    }
    const Figures last = figures.back().second;
    EXPECT_EQ(last, first);
    EXPECT_LE(last.mib, settled.mib * 1.05 + 16.0);
}

} // namespace soakTests
