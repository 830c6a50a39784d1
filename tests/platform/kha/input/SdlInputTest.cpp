/*
 * Tests SdlInput, which turns SDL events and controller state into the engine's input objects. The
 * SdlInputTranslation tests check the pure mappings of key codes, mouse and gamepad buttons, and
 * stick and trigger values. The Devices tests feed hand-built SDL_Event values to handleEvent and
 * record what the Keyboard, Mouse, Surface and Gamepad listeners hear. SdlInput, the kit's input
 * devices and the Window all hold global state, so the fixture resets them around each test.
 * VirtualController goes further: it attaches a virtual SDL controller and drives it through SDL's
 * own event queue and SdlInput::pollGamepads.
 */
#include "kha/input/SdlInput.h"

#include "kha/Window.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"
#include "kit/InputDevices.h"
#include "kit/VirtualController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using kha::input::Gamepad;
using kha::input::Keyboard;
using kha::input::Mouse;
using kha::input::SdlInput;
using kha::input::Surface;

class Devices : public ::testing::Test
{
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    // Resets each of the three global states the devices and the touch mapping read, so listeners
    // and touch slots from one test never reach the next.
    static void resetAll()
    {
        SdlInput::reset();
        kit::resetInputDevices();
        kha::Window::reset();
    }

    // Each helper starts from a zeroed SDL_Event and fills only the fields SdlInput reads for that
    // type; repeat defaults to 0, a first press.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return event;
    }

    static SDL_Event button(Uint32 type, Uint8 sdlButton, Sint32 x, Sint32 y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = sdlButton;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    // x and y are fractions of the window, as SDL gives them for touches.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
};

TEST(SdlInputTranslation, KeyCodesAreTheEnginesNumbers)
{
    // Letters map to upper-case ASCII, so SDLK_a, which is 'a', reports 65. Both shifts share 16,
    // the keypad digits run 96 to 105, and F1 to F12 run 112 to 123. A key with no mapping, here
    // SDLK_APPLICATION, gives 0.
    const std::vector<std::pair<SDL_Keycode, int32_t>> cases = {
        {SDLK_SPACE, 32},  {SDLK_0, 48},          {SDLK_9, 57},      {SDLK_a, 65},     {SDLK_z, 90},
        {SDLK_LEFT, 37},   {SDLK_UP, 38},         {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},  {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27}, {SDLK_LSHIFT, 16},     {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17}, {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},     {SDLK_F1, 112},        {SDLK_F12, 123},   {SDLK_KP_0, 96},  {SDLK_KP_9, 105},
        {SDLK_DELETE, 46}, {SDLK_APPLICATION, 0},
    };
    for (const auto& [sdl, code] : cases)
    {
        SCOPED_TRACE(SDL_GetKeyName(sdl));
        EXPECT_EQ(SdlInput::keyCode(sdl), code);
    }
}

TEST(SdlInputTranslation, MouseAndGamepadNumbering)
{
    // SDL numbers right and middle the other way round.
    const std::vector<std::pair<uint8_t, int32_t>> mouse = {{SDL_BUTTON_LEFT, 0},
                                                            {SDL_BUTTON_RIGHT, 1},
                                                            {SDL_BUTTON_MIDDLE, 2},
                                                            {SDL_BUTTON_X1, 3},
                                                            {SDL_BUTTON_X2, 4},
                                                            {0, -1},
                                                            {9, -1}};
    // Button numbers outside SDL's five, here 0 and 9, give -1.
    for (const auto& [sdl, number] : mouse)
    {
        SCOPED_TRACE(static_cast<int>(sdl));
        EXPECT_EQ(SdlInput::mouseButton(sdl), number);
    }
    // No button maps to 6 or 7; the VirtualController tests show the triggers reported on those
    // numbers. A button with no mapping, such as MISC1, gives -1.
    const std::vector<std::pair<SDL_GameControllerButton, int32_t>> pad = {
        {SDL_CONTROLLER_BUTTON_A, 0},
        {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_X, 2},
        {SDL_CONTROLLER_BUTTON_Y, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
        {SDL_CONTROLLER_BUTTON_BACK, 8},
        {SDL_CONTROLLER_BUTTON_START, 9},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 12},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
        {SDL_CONTROLLER_BUTTON_GUIDE, 16},
        {SDL_CONTROLLER_BUTTON_MISC1, -1},
    };
    for (const auto& [sdl, number] : pad)
    {
        SCOPED_TRACE(static_cast<int>(sdl));
        EXPECT_EQ(SdlInput::gamepadButton(sdl), number);
    }
}

// x divides by 32768, so -32768 is exactly -1 and 32767 stays just below 1. y is that value
// negated, so up is positive. The trigger divides by 32767, so a full pull is exactly 1, and the
// negative end gives 0.
TEST(SdlInputTranslation, SticksAreRawOver32768WithUpPositiveAndAFullTriggerIsExactlyOne)
{
    // raw, stick x, stick y, trigger
    const std::vector<std::tuple<int16_t, double, double, double>> cases = {
        {-32768, -1.0, 1.0, 0.0},
        {0, 0.0, 0.0, 0.0},
        {16384, 0.5, -0.5, 16384 / 32767.0},
        {32767, 32767 / 32768.0, -32767 / 32768.0, 1.0}};
    for (const auto& [raw, x, y, trigger] : cases)
    {
        SCOPED_TRACE(raw);
        // EXPECT_EQ compares doubles exactly, so each result must match the division written in
        // its row.
        EXPECT_EQ(SdlInput::stickValue(raw), x);
        EXPECT_EQ(SdlInput::stickYValue(raw), y);
        EXPECT_EQ(SdlInput::triggerValue(raw), trigger);
    }
}

TEST_F(Devices, KeyRepeatsNeverReachTheDownListener)
{
    std::vector<std::string> log;
    // The third listener is left null, so only down and up are recorded.
    Keyboard::get()->notify([&](int32_t code) { log.push_back("down " + std::to_string(code)); },
                            [&](int32_t code) { log.push_back("up " + std::to_string(code)); }, nullptr);
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a));
    // Events with repeat set are auto-repeats of a held key and are dropped.
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a, 1));
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a, 1));
    SdlInput::handleEvent(key(SDL_KEYUP, SDLK_a));
    // SDLK_APPLICATION translates to 0, and its press reaches no listener.
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_APPLICATION));
    EXPECT_EQ(log, (std::vector<std::string>{"down 65", "up 65"}));
}

TEST_F(Devices, RemovedListenersHearNothingAndOthersStay)
{
    int32_t first = 0, second = 0;
    auto keyboard = Keyboard::get();
    // notify returns a token; remove takes it and drops just that one listener.
    int64_t token = keyboard->notify([&](int32_t) { ++first; }, nullptr, nullptr);
    keyboard->notify([&](int32_t) { ++second; }, nullptr, nullptr);
    keyboard->sendDownEvent(32);
    keyboard->remove(token);
    keyboard->sendDownEvent(32);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(Devices, MouseEventsCarryButtonNumbersAndMovesOnlyWhenThePositionChanges)
{
    std::vector<std::string> log;
    auto text = [](const char* what, int32_t a, int32_t b, int32_t c)
    { return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c); };
    // The move listener ignores its last two arguments and logs 0 in their place.
    Mouse::get()->notify([&](int32_t b, int32_t x, int32_t y) { log.push_back(text("down", b, x, y)); },
                         [&](int32_t b, int32_t x, int32_t y) { log.push_back(text("up", b, x, y)); },
                         [&](int32_t x, int32_t y, int32_t, int32_t) { log.push_back(text("move", x, y, 0)); },
                         nullptr);
    // SDL's right button arrives as 1 and its middle as 2, each with the event's coordinates.
    SdlInput::handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    SdlInput::handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 11, 21));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 5;
    motion.motion.y = 6;
    SdlInput::handleEvent(motion);
    // The repeated motion to the same 5, 6 is dropped; only a changed position is reported.
    SdlInput::handleEvent(motion);
    motion.motion.x = 7;
    SdlInput::handleEvent(motion);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 10 20", "up 2 11 21", "move 5 6 0", "move 7 6 0"}));
}

TEST_F(Devices, MouseEventsMadeUpFromTouchesAreDroppedAndTheTouchArrivesOnce)
{
    // The window's 1280 by 720 size is what turns touch fractions into pixels.
    kha::Window::create(nullptr, 1280, 720);
    std::vector<std::string> log;
    Mouse::get()->notify([&](int32_t, int32_t, int32_t) { log.push_back("mouse down"); },
                         [&](int32_t, int32_t, int32_t) { log.push_back("mouse up"); },
                         [&](int32_t, int32_t, int32_t, int32_t) { log.push_back("mouse move"); },
                         [&](int32_t) { log.push_back("mouse wheel"); });
    Surface::get()->notify([&](int32_t, int32_t, int32_t) { log.push_back("touch start"); },
                           [&](int32_t, int32_t, int32_t) { log.push_back("touch end"); }, nullptr);
    // What SDL sends for one tap with mouse events of the given mouse: the touch, and from SDL_TOUCH_MOUSEID
    // the mouse events it makes up from it.
    auto tap = [](Uint32 mouse)
    {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 640;
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 1;
        std::vector<SDL_Event> mouseEvents = {motion, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 0),
                                              button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 0), wheel};
        for (SDL_Event& event : mouseEvents)
        {
            // which lies at the same place in the motion, button and wheel events.
            event.button.which = mouse;
        }
        // Touch and mouse events are interleaved in this order: finger down, motion, button down,
        // finger up, button up, wheel. The logs below follow it.
        return std::vector<SDL_Event>{finger(SDL_FINGERDOWN, 3, 0.5f, 0.0f), mouseEvents[0], mouseEvents[1],
                                      finger(SDL_FINGERUP, 3, 0.5f, 0.0f), mouseEvents[2], mouseEvents[3]};
    };
    for (const SDL_Event& event : tap(SDL_TOUCH_MOUSEID))
    {
        SdlInput::handleEvent(event);
    }
    // Every event from SDL_TOUCH_MOUSEID is dropped, the wheel included, so the tap reaches the
    // listeners once, as a touch.
    EXPECT_EQ(log, (std::vector<std::string>{"touch start", "touch end"}));

    // The same events from a real mouse arrive.
    log.clear();
    for (const SDL_Event& event : tap(0))
    {
        SdlInput::handleEvent(event);
    }
    // With which set to 0, each mouse event passes and arrives in its place among the touch
    // events.
    EXPECT_EQ(log, (std::vector<std::string>{"touch start", "mouse move", "mouse down", "touch end", "mouse up",
                                             "mouse wheel"}));
}

TEST_F(Devices, FingersTakeTheLowestFreeSlotAndExtraFingersAreIgnored)
{
    kha::Window::create(nullptr, 1280, 720);
    std::vector<std::string> log;
    auto text = [](const char* what, int32_t id, int32_t x, int32_t y)
    { return std::string(what) + " " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y); };
    Surface::get()->notify([&](int32_t id, int32_t x, int32_t y) { log.push_back(text("start", id, x, y)); },
                           [&](int32_t id, int32_t x, int32_t y) { log.push_back(text("end", id, x, y)); },
                           [&](int32_t id, int32_t x, int32_t y) { log.push_back(text("move", id, x, y)); });
    // Coordinates scale by the window, so 0.5, 0.5 gives 640, 360 and 0.25, 0 gives 320, 0. The
    // reported id is the lowest free slot, not SDL's finger id.
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f));
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 77, 0.25f, 0.0f));
    // Lifting finger 1000 frees slot 0, so finger 5 takes slot 0 again, at 1280, 720.
    SdlInput::handleEvent(finger(SDL_FINGERUP, 1000, 0.5f, 0.5f));
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f));
    SdlInput::handleEvent(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    // 4242 never went down, so its motion has no slot and is ignored.
    SdlInput::handleEvent(finger(SDL_FINGERMOTION, 4242, 0.5f, 0.25f));
    EXPECT_EQ(log, (std::vector<std::string>{"start 0 640 360", "start 1 320 0", "end 0 640 360", "start 0 1280 720",
                                             "move 1 640 180"}));

    log.clear();
    // Fingers 5 and 77 still hold slots 0 and 1, so of maxTouches new fingers only the first
    // maxTouches - 2 get slots, 2 up to maxTouches - 1.
    for (SDL_FingerID id = 100; id < 100 + Surface::maxTouches; ++id)
    {
        SdlInput::handleEvent(finger(SDL_FINGERDOWN, id, 0.0f, 0.0f));
    }
    // This finger was one that found no slot, so its release reports nothing either.
    SdlInput::handleEvent(finger(SDL_FINGERUP, 100 + Surface::maxTouches - 1, 0.0f, 0.0f));
    // Two slots were held already, so the last two of the new fingers found none.
    ASSERT_EQ(log.size(), static_cast<size_t>(Surface::maxTouches - 2));
    // The last finger given a slot took the highest one, maxTouches - 1.
    EXPECT_EQ(log.back(), "start " + std::to_string(Surface::maxTouches - 1) + " 0 0");
}

TEST_F(Devices, GamepadsExistFromStartAndReportOnlyChangedValues)
{
    // A Gamepad exists for every index below count before any controller connects, and indices
    // outside that range, here 4 and -1, give null.
    for (int32_t index = 0; index < Gamepad::count; ++index)
    {
        ASSERT_NE(Gamepad::get(index), nullptr);
        EXPECT_EQ(Gamepad::get(index)->get_index(), index);
    }
    EXPECT_EQ(Gamepad::get(4), nullptr);
    EXPECT_EQ(Gamepad::get(-1), nullptr);

    auto pad = Gamepad::get(1);
    std::vector<std::string> log;
    int64_t token = pad->notify([&](int32_t axis, double value)
                                { log.push_back("axis " + std::to_string(axis) + " " + std::to_string(value)); },
                                [&](int32_t b, double value)
                                { log.push_back("button " + std::to_string(b) + " " + std::to_string(value)); });
    int32_t other = 0;
    // This second listener hears only buttons. It counts the three that pass: 0 pressed, 0
    // released, and 3 after the first listener is removed.
    pad->notify(nullptr, [&](int32_t, double) { ++other; });
    pad->sendButtonEvent(0, 1.0);
    // An unchanged value is not reported again, for buttons and axes alike.
    pad->sendButtonEvent(0, 1.0);
    pad->sendAxisEvent(4, 0.5);
    pad->sendAxisEvent(4, 0.5);
    pad->sendButtonEvent(0, 0.0);
    // Button 99 is out of range and goes to no listener.
    pad->sendButtonEvent(99, 1.0);
    pad->remove(token);
    pad->sendButtonEvent(3, 1.0);
    // std::to_string prints doubles with six decimals.
    EXPECT_EQ(log, (std::vector<std::string>{"button 0 1.000000", "axis 4 0.500000", "button 0 0.000000"}));
    EXPECT_EQ(other, 3);
}

// A virtual SDL game controller feeding gamepad 0, through SDL's own events and polling.
class VirtualController : public Devices
{
protected:
    void SetUp() override
    {
        Devices::SetUp();
        SdlInput::configure();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Gamepad::notifyOnConnect([this](int32_t index) { log.push_back("connect " + std::to_string(index)); },
                                 [this](int32_t index) { log.push_back("disconnect " + std::to_string(index)); });
        Gamepad::get(0)->notify([this](int32_t axis, double value) { axes.emplace_back(axis, value); },
                                [this](int32_t b, double value) { buttons.emplace_back(b, value); });
        // A negative index means the attach failed, and SDL's error is printed with the assertion.
        deviceIndex = kit::attachVirtualController();
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // Connecting opens the controller, and only an open joystick is found by its id.
        dispatch();
        joystick = SDL_JoystickFromInstanceID(instance);
    }

    void TearDown() override
    {
        SdlInput::reset();
        // The unplugging test has already detached the controller, so it is detached here only if
        // the index still names a virtual device.
        if (deviceIndex >= 0 && SDL_JoystickIsVirtual(deviceIndex))
        {
            SDL_JoystickDetachVirtual(deviceIndex);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        Devices::TearDown();
    }

    void dispatch()
    {
        SDL_Event event;
        // Hands every queued SDL event to SdlInput, including device added and removed, which is
        // how connect and disconnect reach the listeners.
        while (SDL_PollEvent(&event))
        {
            SdlInput::handleEvent(event);
        }
    }

    // Sets the controller's state and runs one poll.
    void poll(const std::vector<std::pair<SDL_GameControllerAxis, int16_t>>& axisValues,
              const std::vector<SDL_GameControllerButton>& held)
    {
        for (const auto& [axis, raw] : axisValues)
        {
            // The controller's axis and button enums are used directly as the virtual joystick's
            // indices.
            SDL_JoystickSetVirtualAxis(joystick, axis, raw);
        }
        for (SDL_GameControllerButton button : held)
        {
            SDL_JoystickSetVirtualButton(joystick, button, 1);
        }
        // SDL_GameControllerUpdate makes SDL read the new virtual state, and pollGamepads then
        // reports what changed since its last poll.
        SDL_GameControllerUpdate();
        SdlInput::pollGamepads();
    }

    static size_t count(const std::vector<std::pair<int32_t, double>>& list, int32_t index, double value)
    {
        // Counts exact matches of both index and value, so a value reported twice, or off in any
        // bit, fails.
        return static_cast<size_t>(std::count(list.begin(), list.end(), std::make_pair(index, value)));
    }

    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
    std::vector<std::string> log;
    std::vector<std::pair<int32_t, double>> axes, buttons;
};

TEST_F(VirtualController, FeedsGamepadZeroWithTheEnginesNumberingAndUpAsPositive)
{
    // The connect was logged during SetUp's dispatch, on gamepad 0.
    ASSERT_EQ(log, std::vector<std::string>{"connect 0"});
    EXPECT_TRUE(Gamepad::get(0)->get_connected());
    ASSERT_NE(joystick, nullptr);
    poll({{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767},
          {SDL_CONTROLLER_AXIS_LEFTX, -32768},
          {SDL_CONTROLLER_AXIS_LEFTY, -32768},
          {SDL_CONTROLLER_AXIS_RIGHTX, 32767},
          {SDL_CONTROLLER_AXIS_RIGHTY, 32767}},
         {SDL_CONTROLLER_BUTTON_A});
    SdlInput::pollGamepads();

    // The left trigger at 32767 is reported both as axis 4 at exactly 1 and, below, as button 6.
    EXPECT_EQ(count(axes, 4, 1.0), 1u);
    // x keeps SDL's sign, y is turned so that up is positive; the triggers are not turned.
    EXPECT_EQ(count(axes, 0, -1.0), 1u);
    EXPECT_EQ(count(axes, 1, 1.0), 1u);
    // For the right stick, x at 32767 gives 32767 / 32768, and y at 32767 gives its negation.
    EXPECT_EQ(count(axes, 2, 32767 / 32768.0), 1u);
    EXPECT_EQ(count(axes, 3, -32767 / 32768.0), 1u);
    EXPECT_EQ(count(buttons, 6, 1.0), 1u);
    EXPECT_EQ(count(buttons, 0, 1.0), 1u);
    // The second poll found nothing new.
    EXPECT_EQ(axes.size(), 5u);
    EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(VirtualController, UnpluggingReleasesWhatWasHeldBeforeTheDisconnect)
{
    ASSERT_NE(joystick, nullptr);
    // The right trigger at 16384 maps to axis 5 and button 7, and the left shoulder to button 4.
    poll({{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384}, {SDL_CONTROLLER_AXIS_LEFTY, 8192}},
         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER});
    axes.clear();
    buttons.clear();
    // A second listener logs the released numbers into the same log as the connect events, so
    // their order relative to the disconnect can be checked.
    Gamepad::get(0)->notify([this](int32_t axis, double) { log.push_back("axis " + std::to_string(axis)); },
                            [this](int32_t b, double) { log.push_back("button " + std::to_string(b)); });

    ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex), 0) << SDL_GetError();
    // Dispatching the removal event releases each held value to 0, axes first and then buttons,
    // before the disconnect is reported.
    dispatch();

    // Only the values that were non-zero are released: LEFTY on axis 1, the right trigger on axis
    // 5 and button 7, and the shoulder on button 4.
    EXPECT_EQ(axes, (std::vector<std::pair<int32_t, double>>{{1, 0.0}, {5, 0.0}}));
    EXPECT_EQ(buttons, (std::vector<std::pair<int32_t, double>>{{4, 0.0}, {7, 0.0}}));
    EXPECT_EQ(log, (std::vector<std::string>{"connect 0", "axis 1", "axis 5", "button 4", "button 7", "disconnect 0"}));
    EXPECT_FALSE(Gamepad::get(0)->get_connected());
}

} // namespace
