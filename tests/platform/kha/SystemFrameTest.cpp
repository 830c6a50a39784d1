#include "kha/System.h"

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

#include <functional>
#include <string>
#include <vector>

namespace
{

using kha::Scheduler;
using kha::System;
using kha::input::Gamepad;
using kha::input::SdlInput;

constexpr double T = 1.0 / 60;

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
    EXPECT_NEAR(clock->sleeps[0], T - 0.004, 1e-9);
}

} // namespace
