/*
 * Drives the game in process through the fixture: each test starts on the title state, injects
 * keyboard, gamepad or mouse events, runs frames, then checks which state
 * `Simulation::i->mCurrentState` holds and what the window shows. Window pixels are read back
 * after a frame and compared with pictures decoded from their `.k` files, on a sparse grid that
 * skips the top-left corner, where the debug line must instead differ from the picture. Input must
 * be sent after `startOnMenu` and before the frame that is meant to see it.
 */
#include "states/Menu.h"

#include "kha/FileReader.h"
#include "kha/KFile.h"
#include "kit/Pixels.h"
#include "loading/GameFixture.h"
#include "states/Advance.h"
#include "states/Tuto.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using com::framework::Simulation;
using com::framework::utils::Input;

// The key code the keyboard events take for Space; the Enter case below sends 13.
constexpr int32_t KEY_SPACE = 32;

// The decoded pixels of a picture of the game, as its .k file stores them.
kha::KFile decoded(const std::string& name)
{
    // Resolved against the working directory, so the tests must run where the `.k` pictures are.
    const std::string path = name + ".k";
    auto bytes = kha::FileReader::read(path);
    // A missing picture fails loudly with its name rather than leaving empty pixels to compare.
    if (!bytes)
    {
        throw std::runtime_error("missing " + path);
    }
    // The path goes along so decoding errors can name the file.
    return kha::KFile::read(*bytes, path);
}

class Screens : public loadingTests::GameFixture
{
protected:
    void startOnMenu()
    {
        // The fixture builds the first state from this factory.
        start([] { return std::make_shared<states::Menu>(); });
        settle();
    }

    // The frame as drawn into the window: the ticks that fit, then the render, read back before present.
    std::vector<uint8_t> drawnFrame()
    {
        frame();
        return kha::GpuDevice::i->readWindowPixels(0, 0, 1280, 720);
    }

    template <class T> static bool current()
    {
        // The cast succeeds for `T` or any subclass of it; no current state gives false.
        return std::dynamic_pointer_cast<T>(Simulation::i->mCurrentState) != nullptr;
    }

    // The picture fills the window pixel for pixel, except the debug line's corner, which differs from it.
    static void expectPicture(const std::vector<uint8_t>& window, const kha::KFile& picture)
    {
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
        int mismatches = 0;
        // The grid has 20 rows (y = 4 to 707) and 32 columns (x = 3 to 1274), so 640 samples; the
        // corner skip drops the 8 in row 4 with x below 300, leaving 632.
        for (int y = 4; y < 720; y += 37)
        {
            for (int x = 3; x < 1280; x += 41)
            {
                if (x < 300 && y < 22)
                {
                    continue;
                }
                const auto want = kit::pixelAt(picture.data, 1280, x, y);
                const auto got = kit::pixelAt(window, 1280, x, y);
                // The window's alpha is expected to be 255 whatever the picture stores, with a
                // tolerance of 2. Every mismatch is counted, but only the first four are reported.
                if (!kit::near(got, {want.r, want.g, want.b, 255}, 2) && ++mismatches < 5)
                {
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << got << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        int covered = 0;
        int probes = 0;
        // There are 9 rows by 73 columns, so 657 probes, and more than 328 must differ from the
        // picture by over 8.
        for (int y = 1; y < 18; y += 2)
        {
            for (int x = 1; x < 290; x += 4)
            {
                ++probes;
                covered += !kit::near(kit::pixelAt(window, 1280, x, y), kit::pixelAt(picture.data, 1280, x, y), 8);
            }
        }
        EXPECT_GT(covered, probes / 2) << "no debug line over the top-left corner";
    }
};

TEST_F(Screens, SpaceLeavesTheTitleForTheTutorialOnceOnly)
{
    const kha::KFile inicio = decoded("inicio");
    const kha::KFile tuto = decoded("tuto");
    startOnMenu();
    ASSERT_TRUE(current<states::Menu>());
    // Before any input, the first drawn frame must already show the title.
    expectPicture(drawnFrame(), inicio);

    auto keyboard = kha::input::Keyboard::get();
    // Only a down event is sent; the key stays held until the up event below.
    keyboard->sendDownEvent(KEY_SPACE);
    // A single frame must carry the switch to the tutorial and draw it.
    auto window = drawnFrame();
    ASSERT_TRUE(current<states::Tuto>());
    expectPicture(window, tuto);
    // Kept so the state can later be compared by identity: a fresh `Tuto` would also pass
    // `current`.
    const auto tutorial = Simulation::i->mCurrentState;

    // Held for a second: the key went down once, so nothing advances again.
    for (int count = 0; count < 60; ++count)
    {
        frame();
        ASSERT_FALSE(states::advancePressed());
    }
    EXPECT_EQ(Simulation::i->mCurrentState, tutorial);
    keyboard->sendUpEvent(KEY_SPACE);
    expectPicture(drawnFrame(), tuto);
}

// The press that leaves the title screen does not count for the tutorial, even in a frame of several ticks.
TEST_F(Screens, TutorialForgetsThePressThatOpenedIt)
{
    startOnMenu();
    kha::input::Keyboard::get()->sendDownEvent(KEY_SPACE);
    // The clock is moved three steps before the frame, so the frame covers several ticks and the
    // press could be seen again by a later tick.
    clock->seconds += 3 * STEP;
    kha::Scheduler::executeFrame();
    ASSERT_TRUE(current<states::Tuto>());
    EXPECT_FALSE(states::advancePressed());
    // The press is consumed along with the state change, not left for the tutorial.
    EXPECT_TRUE(Input::i->mKeysPressed.empty());
}

TEST_F(Screens, OnlySpaceAndTheFirstGamepadsAAdvance)
{
    struct Case
    {
        std::string input;
        std::function<void()> press;
        bool advances;
    };
    const Case cases[] = {
        {"Space", [] { kha::input::Keyboard::get()->sendDownEvent(KEY_SPACE); }, true},
        {"gamepad 0 button A", [] { kha::input::Gamepad::get(0)->sendButtonEvent(0, 1.0); }, true},
        {"Enter", [] { kha::input::Keyboard::get()->sendDownEvent(13); }, false},
        {"gamepad 1 button A", [] { kha::input::Gamepad::get(1)->sendButtonEvent(0, 1.0); }, false},
        {"gamepad 3 button A", [] { kha::input::Gamepad::get(3)->sendButtonEvent(0, 1.0); }, false},
        {"gamepad 0 button B", [] { kha::input::Gamepad::get(0)->sendButtonEvent(1, 1.0); }, false},
        {"mouse click", [] { kha::input::Mouse::get()->sendDownEvent(0, 640, 360); }, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.input);
        // Resetting the fixture between cases keeps one case's press from leaking into the next.
        TearDown();
        SetUp();
        startOnMenu();
        item.press();
        // Two frames run after the press, and the checks accept a switch in either of them.
        frame();
        frame();
        // Exactly one of the two states must hold after each input.
        EXPECT_EQ(current<states::Tuto>(), item.advances);
        EXPECT_EQ(current<states::Menu>(), !item.advances);
    }
}

} // namespace
