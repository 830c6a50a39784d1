#pragma once

#include "Global.h"
#include "com/framework/Simulation.h"
#include "kha/audio2/Audio1.h"
#include "loading/GameFixture.h"
#include "states/Gamestate.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

namespace gameTests
{

// A level loaded from the real asset files and initialised, not yet updated. tick() runs one update of
// the level and its stage, as the simulation's tick does.
class LevelFixture : public loadingTests::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Global::reset();
        Global::seed(1);
        start([] { return std::make_shared<states::Gamestate>(); });
        // The first tick loads and initialises the level.
        frame();
        level = std::dynamic_pointer_cast<states::Gamestate>(com::framework::Simulation::i->mCurrentState);
        ASSERT_NE(level, nullptr);
    }

    void TearDown() override
    {
        level.reset();
        Global::reset();
        GameFixture::TearDown();
    }

    void tick() { com::framework::Simulation::i->update(STEP); }

    // Playing channels of the mixer, looping or not.
    static int32_t playing(bool looping)
    {
        int32_t count = 0;
        for (const auto& channel : kha::audio2::Audio1::channels())
        {
            if (channel && !channel->get_finished() && channel->get_looping() == looping)
            {
                ++count;
            }
        }
        return count;
    }

    std::shared_ptr<states::Gamestate> level;
};

} // namespace gameTests
