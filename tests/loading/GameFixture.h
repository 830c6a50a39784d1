#pragma once

#include "com/TimeManager.h"
#include "com/basicDisplay/SpriteSheetDB.h"
#include "com/framework/Simulation.h"
#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/soundLib/SoundManager.h"
#include "kha/Assets.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Scheduler.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "kha/_Assets/Catalogue.h"
#include "kha/audio2/Audio1.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"
#include "kit/HandClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace loadingTests
{

// The game's platform set-up without a real display: a hidden 1280 by 720 window with one sample, a hand
// clock that drives the scheduler and the platform's time, the catalogue declared over the generated asset files (the
// tests run in the game's folder), and a simulation created on demand with the given first state.
class GameFixture : public ::testing::Test
{
protected:
    static constexpr double STEP = 1.0 / 60;

    void SetUp() override
    {
        if (!kha::GpuDevice::i)
        {
            kha::GpuDevice::createHeadless(1280, 720);
        }
        kha::GpuDevice::i->set_forceSingleSample(true);
        kha::Shaders::init();
        kha::Window::reset();
        kha::Window::create(nullptr, 1280, 720);
        kha::input::Keyboard::reset();
        kha::input::Mouse::reset();
        kha::input::Surface::reset();
        kha::input::Gamepad::reset();
        kha::audio2::Audio1::reset();
        kha::Assets::reset();
        kha::_Assets::declareCatalogue();
        com::basicDisplay::SpriteSheetDB::resetInstance();
        com::soundLib::SoundManager::reset();
        kha::Scheduler::setRefreshRate(60);
        kha::Scheduler::setVsync(true);
        kha::Scheduler::start(clock);
        framebuffers = {std::make_shared<kha::Framebuffer>(0)};
        com::TimeManager::setDelta(0, 0);
    }

    void TearDown() override
    {
        com::framework::Simulation::i.reset();
        com::framework::utils::Input::i.reset();
        com::basicDisplay::SpriteSheetDB::resetInstance();
        com::soundLib::SoundManager::reset();
        com::soundLib::SoundManager::stopMusic();
        kha::audio2::Audio1::reset();
    }

    com::framework::Simulation& start(com::framework::Simulation::StateFactory first)
    {
        com::framework::Simulation::create(std::move(first), 1280, 720, 1);
        return *com::framework::Simulation::i;
    }

    // One pass of the loop lasting d seconds: the ticks that fit, then the render into the window.
    void frame(double d = STEP)
    {
        clock->seconds += d;
        kha::Scheduler::executeFrame();
        com::framework::Simulation::i->onRender(framebuffers);
    }

    // Steady 60 Hz frames until each frame runs exactly one tick.
    void settle()
    {
        for (int count = 0; count < 4; ++count)
        {
            frame();
        }
    }

    std::shared_ptr<kit::HandClock> clock = std::make_shared<kit::HandClock>();
    kit::HandTime handTime{clock};
    std::vector<std::shared_ptr<kha::Framebuffer>> framebuffers;
};

} // namespace loadingTests
