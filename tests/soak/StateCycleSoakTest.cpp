// The title, tutorial, level, game-over and win screens cycled through the real simulation on a hand-driven
// clock, the mixer taking each frame's share of sound as the audio device would, and at each cycle's end the
// sounds played out, as they would be while a screen is looked at. The first cycle shows every
// screen once: the driver compiles its shaders, the font and the painters' buffers are made, and each screen's
// sounds and movies are decoded, to stay until that screen loads them again. Its figures are the reference
// every later cycle must come back to: every GL object given back, and the heap the game holds through
// operator new flat. Resident memory is printed as a figure only: Mesa's software driver keeps caches that
// swing by tens of MiB with no leak. ZV_SOAK_CYCLES sets the number of cycles after the first (default 100,
// that is 500 state changes; the run prints the smallest loss a cycle it catches, and a longer run is a matter
// of setting it, e.g. to 1000).
#include "Global.h"
#include "OwnHeap.h"
#include "kha/GlObject.h"
#include "kha/audio1/AudioChannel.h"
#include "kha/audio2/Audio1.h"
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
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace soakTests
{

namespace
{

using Kind = kha::GlObject::Kind;
using kha::audio2::Audio1;

constexpr std::array<std::pair<Kind, const char*>, 8> kKinds{{{Kind::Texture, "textures"},
                                                              {Kind::Buffer, "buffers"},
                                                              {Kind::VertexArray, "vertex arrays"},
                                                              {Kind::Framebuffer, "framebuffers"},
                                                              {Kind::Renderbuffer, "renderbuffers"},
                                                              {Kind::Program, "programs"},
                                                              {Kind::Shader, "shaders"},
                                                              {Kind::Sampler, "samplers"}}};

// The heap may grow by this much from the end of the first cycle to the end of the run. Between two cycles it
// swings by about 70 KiB and 320 allocations with no leak: the movies the last level imported, held until the
// level loads them again, differ from one level to the next. A picture a screen keeps is 3.5 MiB, and a few KiB
// lost each cycle add up past the slack.
constexpr int64_t kHeapSlackBytes = 256 * 1024;

// One 60 Hz frame of sound.
constexpr int32_t kSoundFramesPerStep = Audio1::samplesPerSecond / 60;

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
    return value ? std::max(1, std::atoi(value)) : 100;
}

// Bytes of the samples no sound holds any longer, kept by the mixer's slots of ended sounds alone: a slot keeps
// its channel after it has played until a later sound takes the slot, and the win screen decodes its 2.5 s
// sound anew each time it is shown. The slots bound those copies (Audio1::channelCount of them, 13.5 MiB). A
// sound still playing, looping or paused is the game's, and stays in the heap judged.
int64_t samplesOnlyEndedSoundsHold()
{
    struct Sharing
    {
        long uses = 0;
        long endedSlots = 0;
        int64_t bytes = 0;
    };
    std::map<const void*, Sharing> bySamples;
    for (const auto& channel : Audio1::channels())
    {
        if (channel)
        {
            const auto& samples = channel->samples();
            Sharing& sharing = bySamples[samples.get()];
            sharing = {samples.use_count(), sharing.endedSlots + (channel->get_finished() ? 1 : 0),
                       static_cast<int64_t>(samples->capacity() * sizeof(float))};
        }
    }
    int64_t bytes = 0;
    for (const auto& [samples, sharing] : bySamples)
    {
        bytes += sharing.uses == sharing.endedSlots ? sharing.bytes : 0;
    }
    return bytes;
}

struct Figures
{
    std::array<int64_t, kKinds.size()> glObjects;
    OwnHeap heap;
    int64_t mixerSamples;
    double residentMib;

    // The heap without the samples only the mixer's slots of ended sounds keep, which the slots bound.
    int64_t gameHeapBytes() const { return heap.bytes - mixerSamples; }
};

Figures now()
{
    Figures figures{{}, OwnHeap::now(), samplesOnlyEndedSoundsHold(), residentMib()};
    for (std::size_t index = 0; index < kKinds.size(); ++index)
    {
        figures.glObjects[index] = kha::GlObject::liveCount(kKinds[index].first);
    }
    return figures;
}

double mib(int64_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void print(int32_t cycle, const Figures& f)
{
    std::string kinds;
    for (std::size_t index = 0; index < kKinds.size(); ++index)
    {
        kinds += (index ? ", " : "") + std::to_string(f.glObjects[index]) + " " + kKinds[index].second;
    }
    std::printf(
        "soak: after cycle %d (%d state changes): GL objects %lld (%s); own heap %.2f MiB in %lld "
        "allocations, of which %.2f MiB samples only ended sounds' mixer slots hold: game heap %.2f MiB; %.1f MiB "
        "resident\n",
        cycle, cycle * 5, static_cast<long long>(kha::GlObject::liveCount()), kinds.c_str(), mib(f.heap.bytes),
        static_cast<long long>(f.heap.allocations), mib(f.mixerSamples), mib(f.gameHeapBytes()), f.residentMib);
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

    // Changes to the state, then frames enough for it to load, start and draw, each with its share of sound.
    void show(std::shared_ptr<com::framework::utils::State> state)
    {
        com::framework::Simulation::i->changeState(std::move(state));
        for (int32_t count = 0; count < 4; ++count)
        {
            frame();
            Audio1::mix(sound.data(), kSoundFramesPerStep);
        }
    }

    // Mixes on until every sound that neither loops nor is paused has played to its end, or for a minute of
    // sound at most, longer than any of the game's: what stays then is what the game keeps playing.
    void playOutSounds()
    {
        auto playing = []
        {
            auto channels = Audio1::channels();
            return std::any_of(channels.begin(), channels.end(),
                               [](const auto& channel) {
                                   return channel && !channel->get_finished() && !channel->get_paused() &&
                                          !channel->get_looping();
                               });
        };
        for (int32_t step = 0; step < 60 * 60 && playing(); ++step)
        {
            Audio1::mix(sound.data(), kSoundFramesPerStep);
        }
    }

    // A cycle of the five screens, then its sounds played out.
    void cycle()
    {
        show(std::make_shared<states::Menu>());
        show(std::make_shared<states::Tuto>());
        show(std::make_shared<states::Gamestate>());
        show(std::make_shared<states::GameOver>());
        show(std::make_shared<states::Win>());
        playOutSounds();
    }

    std::array<float, 2 * kSoundFramesPerStep> sound{};
};

} // namespace

TEST_F(StateCycleSoak, ScreensCycledGiveBackEveryGlObjectAndTheHeapStaysFlat)
{
    start([] { return std::make_shared<states::Menu>(); });
    settle();
    cycle();
    const Figures first = now();
    print(1, first);
    const int32_t total = cycles();
    Figures last = first;
    for (int32_t count = 2; count <= 1 + total; ++count)
    {
        cycle();
        last = now();
        if (count == 2 || count == 1 + total || count % 100 == 0)
        {
            print(count, last);
        }
    }
    std::printf("soak: cycle 1 is the reference for the %d after it: a loss of more than %.1f KiB a cycle fails "
                "this run\n",
                total, static_cast<double>(kHeapSlackBytes) / 1024.0 / total);
    EXPECT_EQ(last.glObjects, first.glObjects);
    EXPECT_LE(last.gameHeapBytes(), first.gameHeapBytes() + kHeapSlackBytes);
}

} // namespace soakTests
