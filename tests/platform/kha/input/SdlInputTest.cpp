#include "kha/input/SdlInput.h"

#include "kha/Window.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"
#include "kit/InputDevices.h"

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

    static void resetAll()
    {
        SdlInput::reset();
        kit::resetInputDevices();
        kha::Window::reset();
    }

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
    for (const auto& [sdl, number] : mouse)
    {
        SCOPED_TRACE(static_cast<int>(sdl));
        EXPECT_EQ(SdlInput::mouseButton(sdl), number);
    }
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

TEST(SdlInputTranslation, SticksAreRawOver32768AndAFullTriggerIsExactlyOne)
{
    const std::vector<std::tuple<int16_t, double, double>> cases = {
        {-32768, -1.0, 0.0}, {0, 0.0, 0.0}, {16384, 0.5, 16384 / 32767.0}, {32767, 32767 / 32768.0, 1.0}};
    for (const auto& [raw, stick, trigger] : cases)
    {
        SCOPED_TRACE(raw);
        EXPECT_EQ(SdlInput::stickValue(raw), stick);
        EXPECT_EQ(SdlInput::triggerValue(raw), trigger);
    }
}

TEST_F(Devices, KeyRepeatsNeverReachTheDownListener)
{
    std::vector<std::string> log;
    Keyboard::get()->notify([&](int32_t code) { log.push_back("down " + std::to_string(code)); },
                            [&](int32_t code) { log.push_back("up " + std::to_string(code)); }, nullptr);
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a));
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a, 1));
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_a, 1));
    SdlInput::handleEvent(key(SDL_KEYUP, SDLK_a));
    SdlInput::handleEvent(key(SDL_KEYDOWN, SDLK_APPLICATION));
    EXPECT_EQ(log, (std::vector<std::string>{"down 65", "up 65"}));
}

TEST_F(Devices, RemovedListenersHearNothingAndOthersStay)
{
    int32_t first = 0, second = 0;
    auto keyboard = Keyboard::get();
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
    Mouse::get()->notify([&](int32_t b, int32_t x, int32_t y) { log.push_back(text("down", b, x, y)); },
                         [&](int32_t b, int32_t x, int32_t y) { log.push_back(text("up", b, x, y)); },
                         [&](int32_t x, int32_t y, int32_t, int32_t) { log.push_back(text("move", x, y, 0)); },
                         nullptr);
    SdlInput::handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    SdlInput::handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 11, 21));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 5;
    motion.motion.y = 6;
    SdlInput::handleEvent(motion);
    SdlInput::handleEvent(motion);
    motion.motion.x = 7;
    SdlInput::handleEvent(motion);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 10 20", "up 2 11 21", "move 5 6 0", "move 7 6 0"}));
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
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f));
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 77, 0.25f, 0.0f));
    SdlInput::handleEvent(finger(SDL_FINGERUP, 1000, 0.5f, 0.5f));
    SdlInput::handleEvent(finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f));
    SdlInput::handleEvent(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    SdlInput::handleEvent(finger(SDL_FINGERMOTION, 4242, 0.5f, 0.25f));
    EXPECT_EQ(log, (std::vector<std::string>{"start 0 640 360", "start 1 320 0", "end 0 640 360", "start 0 1280 720",
                                             "move 1 640 180"}));

    log.clear();
    for (SDL_FingerID id = 100; id < 100 + Surface::maxTouches; ++id)
    {
        SdlInput::handleEvent(finger(SDL_FINGERDOWN, id, 0.0f, 0.0f));
    }
    SdlInput::handleEvent(finger(SDL_FINGERUP, 100 + Surface::maxTouches - 1, 0.0f, 0.0f));
    // Two slots were held already, so the last two of the new fingers found none.
    ASSERT_EQ(log.size(), static_cast<size_t>(Surface::maxTouches - 2));
    EXPECT_EQ(log.back(), "start " + std::to_string(Surface::maxTouches - 1) + " 0 0");
}

TEST_F(Devices, GamepadsExistFromStartAndReportOnlyChangedValues)
{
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
    pad->notify(nullptr, [&](int32_t, double) { ++other; });
    pad->sendButtonEvent(0, 1.0);
    pad->sendButtonEvent(0, 1.0);
    pad->sendAxisEvent(4, 0.5);
    pad->sendAxisEvent(4, 0.5);
    pad->sendButtonEvent(0, 0.0);
    pad->sendButtonEvent(99, 1.0);
    pad->remove(token);
    pad->sendButtonEvent(3, 1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"button 0 1.000000", "axis 4 0.500000", "button 0 0.000000"}));
    EXPECT_EQ(other, 3);
}

// A virtual SDL game controller goes the whole way: connection, polling, the numbering and the scaling.
TEST_F(Devices, VirtualControllerFeedsGamepadZero)
{
    SdlInput::configure();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int deviceIndex = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(deviceIndex, 0) << SDL_GetError();

    std::vector<int32_t> connected;
    Gamepad::notifyOnConnect([&](int32_t index) { connected.push_back(index); }, nullptr);
    std::vector<std::pair<int32_t, double>> axes, buttons;
    Gamepad::get(0)->notify([&](int32_t axis, double value) { axes.emplace_back(axis, value); },
                            [&](int32_t b, double value) { buttons.emplace_back(b, value); });
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        SdlInput::handleEvent(event);
    }
    ASSERT_EQ(connected, std::vector<int32_t>{0});
    EXPECT_TRUE(Gamepad::get(0)->get_connected());

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_GameControllerUpdate();
    SdlInput::pollGamepads();
    SdlInput::pollGamepads();

    auto has = [](const std::vector<std::pair<int32_t, double>>& list, int32_t index, double value)
    { return std::count(list.begin(), list.end(), std::make_pair(index, value)); };
    EXPECT_EQ(has(axes, 4, 1.0), 1);
    EXPECT_EQ(has(axes, 0, -1.0), 1);
    EXPECT_EQ(has(buttons, 6, 1.0), 1);
    EXPECT_EQ(has(buttons, 0, 1.0), 1);
    // The second poll found nothing new.
    EXPECT_EQ(buttons.size(), 2u);

    SdlInput::reset();
    SDL_JoystickDetachVirtual(deviceIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
