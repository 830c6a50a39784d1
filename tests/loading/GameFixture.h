#pragma once

#include "com/TimeManager.h"
#include "com/basicDisplay/SpriteSheetDB.h"
#include "com/framework/Simulation.h"
#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/soundLib/SoundManager.h"
#include "kha/Assets.h"
#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "kha/_Assets/Catalogue.h"
#include "kha/audio2/Audio1.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"
#include "kit/HandLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace loadingTests
{

// The game's platform set-up without a real display: a hidden 1280 by 720 window with one sample, a hand
// clock that drives the scheduler and the platform's time, the catalogue declared over the generated asset files (the
// tests run in the game's folder), and a simulation created on demand with the given first state.
class GameFixture : public ::testing::Test, protected kit::HandLoop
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
        startLoop(60);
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
        runTicks(d);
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
};

} // namespace loadingTests
