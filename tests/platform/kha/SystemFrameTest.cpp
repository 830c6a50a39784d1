#include "kha/System.h"

#include "kha/FramePacer.h"
#include "kha/GpuDevice.h"
#include "kha/Scheduler.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/SdlInput.h"
#include "kit/HandClock.h"
#include "kit/InputDevices.h"
#include "kit/VirtualController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using kha::Scheduler;
using kha::System;
using kha::input::Gamepad;
using kha::input::SdlInput;

constexpr double PERIOD = 1.0 / 60;

// A hand clock that also tells when the loop waits on it.
class NotingClock : public kit::HandClock
{
public:
    void sleep(double duration) override
    {
        kit::HandClock::sleep(duration);
        onSleep();
    }

    std::function<void()> onSleep = [] {};
};

// The loop's real pass on a headless window, a scheduler on a hand clock without vertical sync (as when the
// driver refuses a swap interval) and a virtual game controller as gamepad 0. Every step of the pass notes
// itself in one log; a present shows up as "present" before the first note after it.
class SystemFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kha::GpuDevice::createHeadless(64, 64);
        SdlInput::configure();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SdlInput::reset();
        kit::resetInputDevices();
        Scheduler::setRefreshRate(60);
        Scheduler::setVsync(false);
        Scheduler::start(clock);

        deviceIndex = kit::attachVirtualController();
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();

        clock->onSleep = [this] { note("wait"); };
        System::notifyOnFrames([this](const auto&) { note("frames"); });
        kha::input::Keyboard::get()->notify([this](int32_t) { note("key"); }, nullptr, nullptr);
        Gamepad::get(0)->notify(nullptr, [this](int32_t, double) { note("pad"); });
    }

    void TearDown() override
    {
        System::shutdown();
        if (deviceIndex >= 0)
        {
            SDL_JoystickDetachVirtual(deviceIndex);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        kit::resetInputDevices();
        Scheduler::setVsync(true);
        Scheduler::start(std::make_shared<kit::HandClock>());
    }

    void note(const std::string& step)
    {
        if (kha::GpuDevice::i->presentedFrames() != presented)
        {
            presented = kha::GpuDevice::i->presentedFrames();
            log.push_back("present");
        }
        log.push_back(step);
    }

    std::shared_ptr<NotingClock> clock = std::make_shared<NotingClock>();
    int deviceIndex = -1;
    uint64_t presented = 0;
    std::vector<std::string> log;
};

TEST_F(SystemFrame, OnePassTicksRendersPresentsWaitsThenDispatchesEventsAndPollsThePads)
{
    // The first pass connects the controller and sets the beat of the frames.
    System::frame();
    ASSERT_TRUE(Gamepad::get(0)->get_connected());
    log.clear();
    clock->sleeps.clear();
    presented = kha::GpuDevice::i->presentedFrames();

    // The next pass: a tick due, a key waiting in SDL's queue, button A held on the controller, and 4 ms
    // gone since the beat was set.
    Scheduler::addTimeTask([this] { note("tick"); }, 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_GameControllerUpdate();
    clock->seconds += 0.004;
    System::frame();

    EXPECT_EQ(log, (std::vector<std::string>{"tick", "frames", "present", "wait", "key", "pad"}));
    // The loop waited out the rest of the display's 1/60 s.
    ASSERT_EQ(clock->sleeps.size(), 1u);
    EXPECT_NEAR(clock->sleeps[0], PERIOD - 0.004, 1e-9);
}

// A stretch of frames on one display. A display that paces holds each present until its next refresh; the
// stretch's first present is held firstHold seconds, which sets the phase of its refreshes against the loop.
struct Stretch
{
    int32_t frames;
    bool paces;
    double firstHold = 0;
};

struct FramePacingCase
{
    std::string name;
    int32_t hz;
    // Seconds each frame's drawing takes, repeating.
    std::vector<double> work;
    std::vector<Stretch> stretches;
    // Who paced each frame, in runs: 'd' the display held it, 'l' the loop waited after it, 'b' both, '.'
    // neither, so the next frame followed at once. Empty where it flips with the frames' uneven times.
    std::vector<std::pair<char, int32_t>> paced;
    // Frames in the last second of a settled stretch, at least and at most, where nothing keeps them to the
    // display's rate; {0, 0}: the display's rate, plus the loop's probes.
    std::pair<int32_t, int32_t> settledFrames{0, 0};
};

// count frame times drawn uniformly from [low, high) by a fixed generator, the same on every run.
std::vector<double> uniformTimes(double low, double high, int32_t count)
{
    std::minstd_rand generator;
    std::vector<double> times;
    for (int32_t index = 0; index < count; ++index)
    {
        double unit = static_cast<double>(generator() - generator.min()) / (generator.max() - generator.min() + 1.0);
        times.push_back(low + (high - low) * unit);
    }
    return times;
}

constexpr int32_t probe = kha::FramePacer::PROBE_FRAMES;

// The loop's real pass with vertical sync accepted, on a headless window and a hand clock. The display is
// played by the frame listener: after the frame's drawing it holds the frame until the display's refresh, as
// a driver does that waits in the drawing for a free buffer; the headless present itself returns at once.
class SystemFramePacing : public ::testing::TestWithParam<FramePacingCase>
{
protected:
    void SetUp() override
    {
        kha::GpuDevice::createHeadless(64, 64);
        Scheduler::setRefreshRate(GetParam().hz);
        Scheduler::setVsync(true);
        Scheduler::start(clock);
        System::notifyOnFrames([this](const auto&) { draw(); });
    }

    void TearDown() override
    {
        System::shutdown();
        Scheduler::setRefreshRate(60);
        Scheduler::start(std::make_shared<kit::HandClock>());
    }

    void draw()
    {
        const auto& work = GetParam().work;
        clock->seconds += work[drawn++ % work.size()];
        held = false;
        if (!stretch->paces)
        {
            return;
        }
        double period = 1.0 / GetParam().hz;
        if (firstOfStretch)
        {
            refresh = clock->seconds + stretch->firstHold;
        }
        while (refresh <= clock->seconds)
        {
            refresh += period;
        }
        clock->seconds = refresh;
        held = true;
    }

    std::shared_ptr<kit::HandClock> clock = std::make_shared<kit::HandClock>();
    const Stretch* stretch = nullptr;
    bool firstOfStretch = false;
    double refresh = 0;
    bool held = false;
    size_t drawn = 0;
};

TEST_P(SystemFramePacing, TheDisplayPacesWhileItsPresentsWaitAndTheLoopOtherwise)
{
    const FramePacingCase& param = GetParam();
    double period = 1.0 / param.hz;
    std::string paced;
    for (const Stretch& each : param.stretches)
    {
        stretch = &each;
        std::vector<double> starts;
        std::vector<double> times;
        for (int32_t frame = 0; frame < each.frames; ++frame)
        {
            firstOfStretch = frame == 0;
            clock->sleeps.clear();
            starts.push_back(clock->seconds);
            System::frame();
            bool waited = !clock->sleeps.empty();
            paced += held ? (waited ? 'b' : 'd') : (waited ? 'l' : '.');
            times.push_back(Scheduler::time());
        }
        if (each.frames <= param.hz)
        {
            continue;
        }
        // Settled, a stretch of more than a second: its last second holds the display's rate of frames, plus the
        // loop's probes, or the frames' own rate, and the scheduler's time keeps to the clock in it; over the
        // whole stretch it strays by no more than 2 % of the clock.
        SCOPED_TRACE("stretch of " + std::to_string(each.frames) + " frames");
        size_t first = starts.size();
        while (first > 0 && starts[first - 1] > starts.back() - 1 + period / 2)
        {
            --first;
        }
        auto frames = static_cast<int32_t>(starts.size() - first);
        auto [fewest, most] = param.settledFrames;
        if (most == 0)
        {
            fewest = param.hz;
            most = param.hz + param.hz / probe + 1;
        }
        EXPECT_GE(frames, fewest);
        EXPECT_LE(frames, most);
        EXPECT_NEAR(times.back() - times[first], starts.back() - starts[first], period / 2);
        double clockTime = starts.back() - starts.front();
        EXPECT_NEAR(times.back() - times.front(), clockTime, 0.02 * clockTime);
    }
    if (param.paced.empty())
    {
        return;
    }
    std::string expected;
    for (const auto& [who, frames] : param.paced)
    {
        expected.append(static_cast<size_t>(frames), who);
    }
    EXPECT_EQ(paced, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemFramePacing,
    ::testing::Values(
        // Vsync that paces: the display holds every frame and the loop never waits, light frames or heavy.
        FramePacingCase{"VsyncPaces60Hz", 60, {0.004}, {{200, true, 0.005}}, {{'d', 200}}},
        FramePacingCase{"VsyncPaces144Hz", 144, {0.002}, {{200, true, 0.001}}, {{'d', 200}}},
        FramePacingCase{"VsyncPacesFramesOfMostOfAPeriod", 60, {0.8 * PERIOD}, {{200, true, 0.001}}, {{'d', 200}}},
        // After a stall, a display that paces may let the frames of its queue through at once.
        FramePacingCase{"VsyncPacesAfterItsQueueLetThreeFramesThrough",
                        60,
                        {0.004},
                        {{60, true, 0.005}, {3, false}, {130, true, 0.005}},
                        {{'d', 60}, {'.', 3}, {'d', 130}}},
        // Vsync accepted but returning at once: the first frame and four early ones go unpaced (the last of
        // them only sets the loop's beat); then the loop waits after every frame but each 60th, its probe.
        FramePacingCase{"VsyncAcceptedButReturningAtOnce60Hz",
                        60,
                        {0.001},
                        {{130, false}},
                        {{'.', 5}, {'l', 58}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 6}}},
        // Frames of more than half a period still count as early; after each probe the next frame misses
        // the beat, and the beat starts again after it.
        FramePacingCase{"VsyncAcceptedButReturningAtOnceFramesOfOverHalfAPeriod",
                        60,
                        {0.6 * PERIOD},
                        {{130, false}},
                        {{'.', 5}, {'l', 58}, {'.', 2}, {'l', 58}, {'.', 2}, {'l', 5}}},
        // A busy machine slows every seventh frame to 0.8 of a period: the loop waited before it, so it does
        // not count as held, and the loop keeps pacing.
        FramePacingCase{"VsyncAcceptedButReturningAtOnceOnABusyMachine",
                        60,
                        {0.004, 0.004, 0.004, 0.004, 0.004, 0.004, 0.8 * PERIOD},
                        {{130, false}},
                        {{'.', 5}, {'l', 58}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 6}}},
        FramePacingCase{"VsyncAcceptedButReturningAtOnce144Hz",
                        144,
                        {0.001},
                        {{200, false}},
                        {{'.', 5}, {'l', 58}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 16}}},
        // A display that stops pacing (a window hidden), then paces again with its refresh just after the
        // loop's presents: they are held briefly and both pace, until the loop's probe meets the display
        // straight after a present and is held a whole period; from then on the display paces alone.
        FramePacingCase{
            "StopsPacingThenPacesAgainHeldBriefly",
            60,
            {0.004},
            {{60, true, 0.005}, {150, false}, {150, true, 0.0002}},
            {{'d', 60}, {'.', 4}, {'l', 58}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 27}, {'b', 32}, {'d', 118}}},
        // A display that paces again with its refresh just before the loop's presents holds the first for
        // nearly a period: that frame misses its beat, so the next one follows at once, is held a whole
        // period and hands the pacing back.
        FramePacingCase{
            "PacesAgainHeldNearlyAPeriod144Hz",
            144,
            {0.002},
            {{200, false}, {200, true, 1.0 / 144 - 0.0002}},
            {{'.', 5}, {'l', 58}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 59}, {'.', 1}, {'l', 16}, {'d', 200}}},
        // Vsync accepted but returning at once, with frames that take most of a period or more: none is early,
        // so the pacer goes on counting the display as pacing and nothing waits; their times lie far from a
        // whole number of periods, so each advances the scheduler by what it took.
        FramePacingCase{
            "NotPacingFramesOfThreeQuartersOfAPeriod", 60, {0.76 * PERIOD}, {{300, false}}, {{'.', 300}}, {78, 80}},
        FramePacingCase{
            "NotPacingFramesOfNineTenthsOfAPeriod", 60, {0.9 * PERIOD}, {{300, false}}, {{'.', 300}}, {66, 68}},
        FramePacingCase{
            "NotPacingFramesOfOneAndAThirdPeriods", 60, {1.3 * PERIOD}, {{300, false}}, {{'.', 300}}, {45, 47}},
        FramePacingCase{
            "NotPacingFramesOfNearlyTwoPeriods", 60, {1.9 * PERIOD}, {{300, false}}, {{'.', 300}}, {31, 33}},
        FramePacingCase{"NotPacingFramesOfAHalfAndFourFifthsInTurn",
                        60,
                        {0.5 * PERIOD, 0.8 * PERIOD},
                        {{300, false}},
                        {{'.', 300}},
                        {91, 93}},
        FramePacingCase{
            "NotPacingFramesOfFourFifthsAt144Hz", 144, {0.8 / 144}, {{600, false}}, {{'.', 600}}, {179, 181}},
        // Frames of 0.6 to 0.9 of a period: runs of early ones hand the pacing to the loop, and its probe's
        // next frame, if not early, hands it back; the scheduler keeps to the clock throughout.
        FramePacingCase{"NotPacingFramesOfSixToNineTenthsOfAPeriod",
                        60,
                        uniformTimes(0.6 * PERIOD, 0.9 * PERIOD, 600),
                        {{600, false}},
                        {},
                        {60, 80}}),
    [](const ::testing::TestParamInfo<FramePacingCase>& param) { return param.param.name; });

} // namespace
