// The title, tutorial, level, game-over and win screens cycled through the real simulation on a hand-driven
// clock: every GL object a screen makes must be given back, and the heap the process holds through operator
// new must stay flat. Resident memory is printed as a figure only: Mesa's software driver keeps caches that
// swing by tens of MiB with no leak. ZV_SOAK_CYCLES sets the number of cycles (default 200, that is 1,000
// state changes; CI runs the default, a longer run is a matter of setting it, e.g. to 1000).
#include "Global.h"
#include "OwnHeap.h"
#include "kha/GlObject.h"
#include "loading/GameFixture.h"
#include "states/GameOver.h"
#include "states/Gamestate.h"
#include "states/Menu.h"
#include "states/Tuto.h"
#include "states/Win.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace soakTests
{

namespace
{

using Kind = kha::GlObject::Kind;

constexpr std::array<std::pair<Kind, const char*>, 8> kKinds{{{Kind::Texture, "textures"},
                                                              {Kind::Buffer, "buffers"},
                                                              {Kind::VertexArray, "vertex arrays"},
                                                              {Kind::Framebuffer, "framebuffers"},
                                                              {Kind::Renderbuffer, "renderbuffers"},
                                                              {Kind::Program, "programs"},
                                                              {Kind::Shader, "shaders"},
                                                              {Kind::Sampler, "samplers"}}};

// The heap may grow by this much from the middle of the run to its end. Between two figures it swings by
// about 70 KiB and 300 allocations with no leak (what the level holds at the moment it is left differs
// from run to run); a picture a screen keeps is 3.5 MiB, and a few KiB lost each cycle add up past it.
constexpr int64_t kHeapSlackBytes = 256 * 1024;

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
    std::array<int64_t, kKinds.size()> glObjects;
    OwnHeap heap;
    double residentMib;
};

Figures now()
{
    Figures figures{{}, OwnHeap::now(), residentMib()};
    for (std::size_t index = 0; index < kKinds.size(); ++index)
    {
        figures.glObjects[index] = kha::GlObject::liveCount(kKinds[index].first);
    }
    return figures;
}

void print(int32_t cycle, const Figures& f)
{
    std::string kinds;
    for (std::size_t index = 0; index < kKinds.size(); ++index)
    {
        kinds += (index ? ", " : "") + std::to_string(f.glObjects[index]) + " " + kKinds[index].second;
    }
    std::printf("soak: after cycle %d (%d state changes): GL objects %lld (%s); own heap %.2f MiB in %lld "
                "allocations; %.1f MiB resident\n",
                cycle, cycle * 5, static_cast<long long>(kha::GlObject::liveCount()), kinds.c_str(),
                static_cast<double>(f.heap.bytes) / (1024.0 * 1024.0), static_cast<long long>(f.heap.allocations),
                f.residentMib);
    std::fflush(stdout);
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

TEST_F(StateCycleSoak, ScreensCycledGiveBackEveryGlObjectAndTheHeapStaysFlat)
{
    start([] { return std::make_shared<states::Menu>(); });
    settle();
    const int32_t total = cycles();
    Figures first{}, middle{}, last{};
    for (int32_t count = 1; count <= total; ++count)
    {
        cycle();
        if (count == 1 || count == total / 2 || count == total || count % 100 == 0)
        {
            const Figures f = now();
            print(count, f);
            first = count == 1 ? f : first;
            middle = count <= total / 2 ? f : middle;
            last = f;
        }
    }
    EXPECT_EQ(last.glObjects, first.glObjects);
    // Caches that fill once (sprite sheets, sound data, the strings of the first screens) settle in the first
    // half; from then on the heap must not grow.
    EXPECT_LE(last.heap.bytes, middle.heap.bytes + kHeapSlackBytes);
}

} // namespace soakTests
