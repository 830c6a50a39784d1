/*
 * Tests Input, which listens to the platform keyboard, mouse, touch surface and gamepads and keeps
 * held state alongside per-frame lists of pressed and released keys and buttons. Each test sends
 * events through the platform device objects so they reach Input only through its registered
 * listeners, then checks Input's fields and queries. update() marks a frame boundary: it empties
 * the pressed and released lists but keeps held keys, buttons, axes, mouse and touch state. SetUp
 * resets the platform devices before Input::init, and TearDown drops the shared instance.
 */
#include "com/framework/utils/Input.h"
#include "com/framework/utils/XboxJoystick.h"

#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"
#include "kit/InputDevices.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace
{

using com::framework::utils::Input;
using com::framework::utils::XboxJoystick;
using Codes = std::vector<int32_t>;

// A fresh Input subscribed to fresh platform devices; events go through the platform's listeners.
class InputTest : public ::testing::Test
{
protected:
    // Also called directly inside MouseFlagsFollowButtonZero, once per case, to replace the
    // instance between cases.
    void SetUp() override
    {
        kit::resetInputDevices();
        // init must follow the device reset so the new instance registers with the devices the
        // test will drive.
        Input::init();
        // A raw pointer into Input::i: it is valid only until Input::i is reset, so tests that
        // reset it themselves read through Input::i afterwards.
        input = Input::i.get();
    }

    void TearDown() override { Input::i.reset(); }

    Input* input = nullptr;

    static void down(int32_t code) { kha::input::Keyboard::get()->sendDownEvent(code); }
    static void up(int32_t code) { kha::input::Keyboard::get()->sendUpEvent(code); }
    // Returns the platform gamepad for slot index; Input keeps one proxy per slot in joysticks.
    static std::shared_ptr<kha::input::Gamepad> pad(int32_t index) { return kha::input::Gamepad::get(index); }
};

TEST_F(InputTest, StartsWithTheDocumentedState)
{
    EXPECT_EQ(Input::get_inst().get(), input);
    // mTouchPos keeps an x and a y per touch slot, so 12 entries match the 6 flags in
    // mTouchActive.
    EXPECT_EQ(input->mTouchPos.length(), 12);
    EXPECT_EQ(input->mTouchActive.length(), 6);
    EXPECT_EQ(input->screenScale.x, 1.0f);
    ASSERT_EQ(input->joysticks.size(), 4u);
    for (int32_t id = 0; id < 4; ++id)
    {
        // Proxy ids match their index in joysticks, which the per-pad queries below rely on.
        EXPECT_EQ(input->joysticks[id]->id, id);
        EXPECT_TRUE(input->joysticks[id]->active);
        EXPECT_EQ(input->joysticks[id]->buttons.length(), 20);
        EXPECT_EQ(input->joysticks[id]->axes.length(), 7);
    }
}

TEST_F(InputTest, KeyListsAcrossFrames)
{
    // Frame 1: A goes down (a repeated down changes nothing), space goes down and up, B goes up unseen.
    down(65);
    down(65);
    down(32);
    up(32);
    // 66 was never down, yet it is still listed as released, so a release needs no matching press.
    up(66);
    EXPECT_EQ(input->mKeysDown, (Codes{65}));
    EXPECT_EQ(input->mKeysPressed, (Codes{65, 32}));
    EXPECT_EQ(input->mKeysReleased, (Codes{32, 66}));
    // Ends frame 1: both per-frame lists are emptied while A stays in mKeysDown.
    input->update();

    // Frame 2: A is still held but no longer pressed; it goes up, down and up again.
    EXPECT_EQ(input->mKeysDown, (Codes{65}));
    EXPECT_TRUE(input->mKeysPressed.empty());
    EXPECT_TRUE(input->mKeysReleased.empty());
    up(65);
    down(65);
    up(65);
    EXPECT_TRUE(input->mKeysDown.empty());
    EXPECT_EQ(input->mKeysPressed, (Codes{65}));
    // Trace: the first up lists 65 as released and clears it from down; the down lists it as
    // pressed once because it was not held; the second up lists 65 as released again, so releases
    // keep duplicates.
    EXPECT_EQ(input->mKeysReleased, (Codes{65, 65}));

    // Within one frame a key that goes down, up and down again is pressed twice.
    input->update();
    down(32);
    up(32);
    down(32);
    // Each down happened while 32 was not held, so each one adds an entry.
    EXPECT_EQ(input->mKeysPressed, (Codes{32, 32}));
    EXPECT_EQ(input->mKeysDown, (Codes{32}));
}

// The string queries read only the first byte of the name and compare it as a key code with no
// case change: "a" (97) misses the held 65, "AZ" acts as "A", and the empty name matches only once
// code 0 is held.
TEST_F(InputTest, CharacterQueriesCompareTheFirstByteUnchanged)
{
    down(65);
    down(32);
    up(90);
    struct Case
    {
        const char* key;
        bool held;
        bool pressed;
        bool released;
    };
    for (const Case& c : {Case{"A", true, true, false}, Case{"a", false, false, false}, Case{" ", true, true, false},
                          Case{"Z", false, false, true}, Case{"AZ", true, true, false}, Case{"", false, false, false}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(input->isKeyDown(c.key), c.held);
        EXPECT_EQ(input->isKeyPressed(c.key), c.pressed);
        EXPECT_EQ(input->isKeyReleased(c.key), c.released);
    }
    down(0);
    EXPECT_TRUE(input->isKeyDown(""));
    EXPECT_TRUE(input->isKeyCodeDown(0));
    // The code-based queries read the same lists: 90 counts as released though it was never
    // pressed.
    EXPECT_TRUE(input->isKeyCodeReleased(90));
}

TEST_F(InputTest, MouseFlagsFollowButtonZero)
{
    struct Event
    {
        bool press;
        int32_t button;
    };
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        bool isDown;
        bool pressed;
        bool released;
    };
    // As these cases expect, the last event decides all three flags: a press sets down and pressed
    // to whether its button is 0, and a release sets released to that and down to its opposite.
    const std::vector<Case> cases = {
        {"left press", {{true, 0}}, true, true, false},
        {"left press and release", {{true, 0}, {false, 0}}, false, true, true},
        {"right press after left press", {{true, 0}, {true, 1}}, false, false, false},
        // Kept as designed: a release of another button marks the mouse as down.
        {"right release", {{false, 1}}, true, false, false},
        {"right release after left release", {{false, 0}, {false, 1}}, true, false, false},
        {"middle press and release", {{true, 2}, {false, 2}}, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Replaces the previous case's instance without TearDown, so no case sees another case's
        // flags.
        SetUp();
        auto mouse = kha::input::Mouse::get();
        for (const Event& event : c.events)
        {
            event.press ? mouse->sendDownEvent(event.button, 10, 20) : mouse->sendUpEvent(event.button, 10, 20);
        }
        EXPECT_EQ(input->isMouseDown(), c.isDown);
        EXPECT_EQ(input->isMousePressed(), c.pressed);
        EXPECT_EQ(input->isMouseReleased(), c.released);

        // update clears only the edge flags; isMouseDown keeps the value the case's events left.
        input->update();
        EXPECT_FALSE(input->isMousePressed());
        EXPECT_FALSE(input->isMouseReleased());
        EXPECT_EQ(input->isMouseDown(), c.isDown);
    }
}

// The stored position is raw and screenScale multiplies it only when queried: (1000, 600) at scale
// 0.5 gives 500 and 300; the down event also moves the position, so (200, 100) at scale (2, 1.5)
// gives 400 and 150.
TEST_F(InputTest, MousePositionIsScaledAtQueryTime)
{
    auto mouse = kha::input::Mouse::get();
    mouse->sendMoveEvent(1000, 600, 3, 4);
    input->screenScale.setTo(0.5f, 0.5f);
    EXPECT_EQ(input->getMouseX(), 500);
    EXPECT_EQ(input->getMouseY(), 300);

    mouse->sendDownEvent(0, 200, 100);
    input->screenScale.setTo(2.0f, 1.5f);
    EXPECT_EQ(input->getMouseX(), 400);
    EXPECT_EQ(input->getMouseY(), 150);
}

TEST_F(InputTest, TouchSlotsGrowAndIgnoreIdsBeyondThePlatformBound)
{
    auto surface = kha::input::Surface::get();
    ASSERT_TRUE(surface);
    // Id 9 does not fit the 6 initial slots, so both arrays grow to 10 slots: 10 flags and 20
    // coordinates.
    surface->sendTouchStartEvent(9, 30, 40);
    EXPECT_EQ(input->mTouchPos.length(), 20);
    EXPECT_EQ(input->mTouchActive.length(), 10);
    EXPECT_TRUE(input->touchActive(9));
    input->screenScale.setTo(0.5f, 0.25f);
    // Scaled at query time: 30 × 0.5 = 15 and 40 × 0.25 = 10.
    EXPECT_EQ(input->touchX(9), 15);
    EXPECT_EQ(input->touchY(9), 10);

    surface->sendMoveEvent(9, 50, 60);
    // 50 × 0.5 = 25.
    EXPECT_EQ(input->touchX(9), 25);
    EXPECT_EQ(input->activeTouchSpots, 1);

    // The end keeps the last position.
    surface->sendTouchEndEvent(9, 0, 0);
    EXPECT_FALSE(input->touchActive(9));
    EXPECT_EQ(input->touchX(9), 25);
    EXPECT_EQ(input->activeTouchSpots, 0);

    // Ids at or past Surface::maxTouches, and negative ids, are ignored by all three handlers when
    // called directly: nothing is stored, and the queries answer false and 0.
    for (int32_t id : {kha::input::Surface::maxTouches, 20, INT_MAX, -1, INT_MIN})
    {
        SCOPED_TRACE(id);
        input->onTouchStart(id, 1, 2);
        input->onTouchMove(id, 1, 2);
        input->onTouchEnd(id, 1, 2);
        EXPECT_FALSE(input->touchActive(id));
        EXPECT_EQ(input->touchX(id), 0);
        EXPECT_EQ(input->touchY(id), 0);
    }
    // Still 20, so the rejected ids grew nothing and left the count of active spots unchanged.
    EXPECT_EQ(input->mTouchPos.length(), 20);
    EXPECT_EQ(input->activeTouchSpots, 0);
}

TEST_F(InputTest, GamepadButtonsAndAxes)
{
    auto pad0 = pad(0);
    // The raw analog value is stored in buttons, and LT reports as index 6; at 0.5 it counts as
    // pressed but not yet held, and at 1.0 it counts as held.
    pad0->sendButtonEvent(XboxJoystick::LT, 0.5);
    EXPECT_NEAR(input->joysticks[0]->buttons.get(6), 0.5, 1e-9);
    EXPECT_TRUE(input->buttonPressed(0, XboxJoystick::LT));
    EXPECT_FALSE(input->buttonDown(0, XboxJoystick::LT));
    pad0->sendButtonEvent(XboxJoystick::LT, 1.0);
    EXPECT_TRUE(input->buttonDown(0, XboxJoystick::LT));
    // A trigger moving through values is listed once per reported value.
    EXPECT_EQ(input->joysticks[0]->pressed, (Codes{6, 6}));

    pad0->sendButtonEvent(XboxJoystick::A, 1.0);
    pad0->sendButtonEvent(XboxJoystick::A, 0.0);
    // A going from 1.0 to 0.0 puts it in the released list of pad 0.
    EXPECT_TRUE(input->buttonReleased(0, XboxJoystick::A));
    pad0->sendAxisEvent(XboxJoystick::AXIS_LEFTX, -0.25);
    EXPECT_EQ(input->axis(0, XboxJoystick::AXIS_LEFTX), -0.25);

    // Another pad is not affected; indices never reported, or outside the pads, answer 0 or false.
    pad(3)->sendButtonEvent(XboxJoystick::B, 1.0);
    EXPECT_FALSE(input->buttonPressed(0, XboxJoystick::B));
    EXPECT_TRUE(input->buttonDown(3, XboxJoystick::B));
    // Axis 3 was never reported and reads 0; 7 is one past the 7 axes and -1 is below them, and
    // both also read 0.
    EXPECT_EQ(input->axis(0, 3), 0);
    EXPECT_EQ(input->axis(0, 7), 0);
    EXPECT_EQ(input->axis(0, -1), 0);
    EXPECT_FALSE(input->buttonDown(0, 25));
    for (int32_t id : {-1, 4, INT_MAX})
    {
        EXPECT_FALSE(input->buttonDown(id, 0));
        EXPECT_FALSE(input->buttonPressed(id, 6));
        EXPECT_FALSE(input->buttonReleased(id, 0));
        EXPECT_EQ(input->axis(id, 0), 0);
        // Ids outside the four pads are passed to the connect handlers only to show that the calls
        // return without touching any proxy.
        input->onConnect(id);
        input->onDisconnect(id);
    }

    // Clears the per-frame lists of every proxy while the held LT and the axis value survive.
    input->update();
    for (const auto& proxy : input->joysticks)
    {
        EXPECT_TRUE(proxy->pressed.empty());
        EXPECT_TRUE(proxy->released.empty());
    }
    EXPECT_TRUE(input->buttonDown(0, XboxJoystick::LT));
    EXPECT_EQ(input->axis(0, XboxJoystick::AXIS_LEFTX), -0.25);
}

TEST_F(InputTest, DisconnectDetachesExactlyTheProxyListeners)
{
    int32_t otherListenerCalls = 0;
    // A listener added outside Input counts every report on pad 1, which shows that disconnect
    // removes only the proxy's listeners.
    pad(1)->notify(nullptr, [&](int32_t, double) { ++otherListenerCalls; });

    // The proxy goes inactive and detaches, so the X report that follows reaches only the outside
    // listener, which brings its count to 1.
    kha::input::Gamepad::sendDisconnectEvent(1);
    EXPECT_FALSE(input->joysticks[1]->active);
    pad(1)->sendButtonEvent(XboxJoystick::X, 1.0);
    EXPECT_FALSE(input->buttonPressed(1, XboxJoystick::X));
    EXPECT_EQ(otherListenerCalls, 1);

    // Reconnecting twice attaches once: each report lands once.
    kha::input::Gamepad::sendConnectEvent(1);
    kha::input::Gamepad::sendConnectEvent(1);
    EXPECT_TRUE(input->joysticks[1]->active);
    pad(1)->sendButtonEvent(XboxJoystick::X, 0.0);
    pad(1)->sendButtonEvent(XboxJoystick::Y, 1.0);
    EXPECT_EQ(input->joysticks[1]->released, (Codes{XboxJoystick::X}));
    EXPECT_EQ(input->joysticks[1]->pressed, (Codes{XboxJoystick::Y}));
    // Two more reports bring the outside listener to 3 while the proxy lists each report once.
    EXPECT_EQ(otherListenerCalls, 3);
}

TEST_F(InputTest, UpdateKeepsHeldState)
{
    // A key, mouse button 0 and touch slot 2 are all held when update runs, and each must stay
    // held after it.
    down(65);
    kha::input::Mouse::get()->sendDownEvent(0, 5, 6);
    kha::input::Surface::get()->sendTouchStartEvent(2, 7, 8);
    input->update();
    EXPECT_TRUE(input->isKeyDown("A"));
    EXPECT_TRUE(input->isMouseDown());
    EXPECT_EQ(input->mMousePosition.x, 5.0f);
    EXPECT_TRUE(input->touchActive(2));
    EXPECT_EQ(input->touchX(2), 7);
}

// The platform keeps every listener for the whole run: those of a dropped instance neither keep it alive
// nor reach the instance made after it, which hears each event once.
TEST_F(InputTest, ADroppedInstanceHearsNothing)
{
    // Input::i is a shared_ptr; the weak_ptr expiring right after the reset shows that the
    // platform's listeners keep no strong reference.
    std::weak_ptr<Input> old = Input::i;
    Input::i.reset();
    EXPECT_TRUE(old.expired());
    down(65);
    kha::input::Mouse::get()->sendMoveEvent(1, 2, 0, 0);
    pad(0)->sendButtonEvent(0, 1.0);

    Input::init();
    // Events sent while no instance existed left no trace in the new one.
    EXPECT_FALSE(Input::i->isKeyDown("A"));
    EXPECT_EQ(Input::i->mMousePosition.x, 0.0f);
    up(65);
    // Exactly one entry: the new instance hears the up once.
    EXPECT_EQ(Input::i->mKeysReleased, std::vector<int32_t>{65});
}

} // namespace
