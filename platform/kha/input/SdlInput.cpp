/*
 * Turns SDL events into the engine's device events. handleEvent dispatches by event type: keys and
 * text to the keyboard, mouse events not made from touches to the mouse, fingers through a slot
 * table to the surface, and controller arrivals and removals into four gamepad slots. A file-local
 * State, made on first use, holds the open controller and its joystick instance per gamepad index
 * and the finger that holds each touch slot. Stick, trigger and button values are not taken from
 * events: only pollGamepads reads them, so gamepad listeners hear nothing until it is called.
 */
#include "kha/input/SdlInput.h"

#include "kha/Window.h"
#include "kha/input/Gamepad.h"
#include "kha/input/KeyCode.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"

#include <array>
#include <iterator>
#include <cmath>

namespace kha::input
{

namespace
{

// One gamepad slot: the open controller, null while the slot is free, and its joystick instance
// id, which SDL's removal events carry.
struct Pad
{
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

struct State
{
    std::array<Pad, Gamepad::count> pads;
    // Finger id held by each touch slot.
    std::array<SDL_FingerID, Surface::maxTouches> fingers{};
    // A slot is in use only while its flag is set; the stored finger id of a free slot is never
    // compared.
    std::array<bool, Surface::maxTouches> fingerDown{};
};

State& state()
{
    static State instance;
    return instance;
}

// Searches the slots in use; -1 when the finger holds none, as for a finger whose touch was
// refused.
int32_t slotOfFinger(SDL_FingerID finger)
{
    State& s = state();
    for (int32_t slot = 0; slot < Surface::maxTouches; ++slot)
    {
        if (s.fingerDown[static_cast<size_t>(slot)] && s.fingers[static_cast<size_t>(slot)] == finger)
        {
            return slot;
        }
    }
    return -1;
}

// Claims the lowest free slot, so slots are reused: after fingers in slots 0 and 1 lift, the next
// touch gets 0. Returns -1 when all slots are taken, and that finger is ignored until it lifts.
int32_t takeFreeSlot(SDL_FingerID finger)
{
    State& s = state();
    for (int32_t slot = 0; slot < Surface::maxTouches; ++slot)
    {
        if (!s.fingerDown[static_cast<size_t>(slot)])
        {
            s.fingerDown[static_cast<size_t>(slot)] = true;
            s.fingers[static_cast<size_t>(slot)] = finger;
            return slot;
        }
    }
    return -1;
}

// Touch positions come normalised to the window; the surface reports window pixels.
void touchPixels(const SDL_TouchFingerEvent& event, int32_t& x, int32_t& y)
{
    auto window = Window::get(0);
    double width = window ? window->get_width() : 0;
    // With no window the size is 0, and every touch lands at (0, 0).
    double height = window ? window->get_height() : 0;
    // A normalised x of 0.25 in an 800-pixel-wide window gives lround(200.0) = 200.
    x = static_cast<int32_t>(std::lround(static_cast<double>(event.x) * width));
    y = static_cast<int32_t>(std::lround(static_cast<double>(event.y) * height));
}

void handleTouch(const SDL_Event& event)
{
    int32_t x = 0;
    int32_t y = 0;
    touchPixels(event.tfinger, x, y);
    SDL_FingerID finger = event.tfinger.fingerId;
    auto surface = Surface::get();
    if (event.type == SDL_FINGERDOWN)
    {
        // A down for a finger that already holds a slot is dropped rather than given a second
        // slot.
        int32_t slot = slotOfFinger(finger) >= 0 ? -1 : takeFreeSlot(finger);
        if (slot >= 0)
        {
            surface->sendTouchStartEvent(slot, x, y);
        }
        return;
    }
    // Motion and lifts of a finger without a slot, refused or never seen going down, are ignored.
    int32_t slot = slotOfFinger(finger);
    if (slot < 0)
    {
        return;
    }
    if (event.type == SDL_FINGERMOTION)
    {
        surface->sendMoveEvent(slot, x, y);
        return;
    }
    // Only SDL_FINGERUP gets here: the slot is freed and the end reported at the lift position.
    state().fingerDown[static_cast<size_t>(slot)] = false;
    surface->sendTouchEndEvent(slot, x, y);
}

// deviceIndex is SDL's device index; the instance id taken from it is what removal events later
// carry. A device already open in a slot is skipped, so it never takes two gamepads.
void connectController(int32_t deviceIndex)
{
    State& s = state();
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& pad : s.pads)
    {
        if (pad.controller && pad.instance == instance)
        {
            return;
        }
    }
    // Takes the lowest free index; with all four in use the controller is never opened.
    for (int32_t index = 0; index < Gamepad::count; ++index)
    {
        Pad& pad = s.pads[static_cast<size_t>(index)];
        if (pad.controller)
        {
            continue;
        }
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller)
        {
            // On a failed open the slot stays free and no connect event is sent.
            return;
        }
        pad.instance = instance;
        const char* name = SDL_GameControllerName(pad.controller);
        // Connected and named before the connect listeners run, so they can read get_id.
        Gamepad::get(index)->setConnected(true, name ? name : "");
        Gamepad::sendConnectEvent(index);
        return;
    }
}

void disconnectController(SDL_JoystickID instance)
{
    State& s = state();
    for (int32_t index = 0; index < Gamepad::count; ++index)
    {
        Pad& pad = s.pads[static_cast<size_t>(index)];
        if (pad.controller && pad.instance == instance)
        {
            SDL_GameControllerClose(pad.controller);
            // The slot is emptied first, so a controller added later can take this index.
            pad = Pad{};
            // Listeners hear the pad let go before they hear it leave, so nothing stays held.
            Gamepad::get(index)->releaseAll();
            Gamepad::get(index)->setConnected(false, "");
            Gamepad::sendDisconnectEvent(index);
            return;
        }
    }
}

} // namespace

void SdlInput::configure()
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

// Ranges first, then the table. SDL letter keys are the consecutive lower-case characters, so 'c'
// gives A + 2 = 67.
int32_t SdlInput::keyCode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return KeyCode::A + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return KeyCode::Zero + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return KeyCode::F1 + (key - SDLK_F1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    {
        // Keypad 1 to 9 start at Numpad0 + 1: keypad 3 gives 96 + 1 + 2 = 99. SDL does not place
        // keypad 0 before them, so it is in the table.
        return KeyCode::Numpad0 + 1 + (key - SDLK_KP_1);
    }
    struct Named
    {
        SDL_Keycode key;
        int32_t code;
    };
    // Left and right modifiers share one code, and keypad Enter reports as Return, so listeners
    // cannot tell them apart.
    static constexpr Named named[] = {
        {SDLK_BACKSPACE, KeyCode::Back},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_LSHIFT, KeyCode::Shift},
        {SDLK_RSHIFT, KeyCode::Shift},
        {SDLK_LCTRL, KeyCode::Control},
        {SDLK_RCTRL, KeyCode::Control},
        {SDLK_LALT, KeyCode::Alt},
        {SDLK_RALT, KeyCode::Alt},
        {SDLK_PAUSE, KeyCode::Pause},
        {SDLK_CAPSLOCK, KeyCode::CapsLock},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_END, KeyCode::End},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_UP, KeyCode::Up},
        {SDLK_RIGHT, KeyCode::Right},
        {SDLK_DOWN, KeyCode::Down},
        {SDLK_PRINTSCREEN, KeyCode::PrintScreen},
        {SDLK_INSERT, KeyCode::Insert},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_SEMICOLON, KeyCode::Semicolon},
        {SDLK_EQUALS, KeyCode::Equals},
        {SDLK_KP_0, KeyCode::Numpad0},
        {SDLK_KP_MULTIPLY, KeyCode::Multiply},
        {SDLK_KP_PLUS, KeyCode::Add},
        {SDLK_KP_MINUS, KeyCode::Subtract},
        {SDLK_KP_PERIOD, KeyCode::Decimal},
        {SDLK_KP_DIVIDE, KeyCode::Divide},
        {SDLK_NUMLOCKCLEAR, KeyCode::NumLock},
        {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
        {SDLK_MINUS, KeyCode::HyphenMinus},
        {SDLK_COMMA, KeyCode::Comma},
        {SDLK_PERIOD, KeyCode::Period},
        {SDLK_SLASH, KeyCode::Slash},
        {SDLK_BACKQUOTE, KeyCode::BackQuote},
        {SDLK_LEFTBRACKET, KeyCode::OpenBracket},
        {SDLK_BACKSLASH, KeyCode::BackSlash},
        {SDLK_RIGHTBRACKET, KeyCode::CloseBracket},
        {SDLK_QUOTE, KeyCode::Quote},
    };
    for (const Named& entry : named)
    {
        if (entry.key == key)
        {
            return entry.code;
        }
    }
    // Keys in no range or table give 0, which handleEvent drops.
    return KeyCode::Unknown;
}

int32_t SdlInput::mouseButton(uint8_t button)
{
    // SDL numbers right and middle the other way round.
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

int32_t SdlInput::gamepadButton(SDL_GameControllerButton button)
{
    // Indexed by SDL's button number, up to the right pad direction; the triggers (6, 7) are axes in SDL.
    static constexpr int32_t numbers[] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};
    // The table rests on SDL's button order; the assertion pins the first and last entries it
    // covers.
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    // SDL's BACK (4) gives 8, GUIDE (5) gives 16 and START (6) gives 9; numbers past the pad
    // directions, or negative, give -1.
    return button >= 0 && button < static_cast<int32_t>(std::size(numbers)) ? numbers[button] : -1;
}

double SdlInput::stickValue(int16_t raw)
{
    // Dividing by 32768 makes -32768 exactly -1, while full right, 32767, stays just under 1.
    return raw / 32768.0;
}

double SdlInput::stickYValue(int16_t raw)
{
    // In double: negating the raw -32768 in 16 bits would overflow.
    return -stickValue(raw);
}

double SdlInput::triggerValue(int16_t raw)
{
    // Negative raw values count as 0; 32767 gives exactly 1 and 16384 about 0.5.
    return raw <= 0 ? 0.0 : raw / 32767.0;
}

void SdlInput::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        int32_t code = keyCode(event.key.keysym.sym);
        // Keys without a code and auto-repeats are dropped, for down and up alike.
        if (code == KeyCode::Unknown || event.key.repeat != 0)
        {
            return;
        }
        if (event.type == SDL_KEYDOWN)
        {
            Keyboard::get()->sendDownEvent(code);
        }
        else
        {
            Keyboard::get()->sendUpEvent(code);
        }
        return;
    }
    case SDL_TEXTINPUT:
        Keyboard::get()->sendPressEvent(event.text.text);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // SDL_TOUCH_MOUSEID marks mouse events SDL made from touches; those touches arrive again
        // as finger events.
        if (event.button.which == SDL_TOUCH_MOUSEID)
        {
            return;
        }
        int32_t button = mouseButton(event.button.button);
        // Buttons without a number are dropped.
        if (button < 0)
        {
            return;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            Mouse::get()->sendDownEvent(button, event.button.x, event.button.y);
        }
        else
        {
            Mouse::get()->sendUpEvent(button, event.button.x, event.button.y);
        }
        return;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
        {
            return;
        }
        Mouse::get()->sendMoveEvent(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel);
        return;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
        {
            return;
        }
        // SDL's y is positive away from the user, so it is negated unless the platform already
        // reports it flipped: a normal y of 1 sends -1, a flipped y of 1 sends 1.
        Mouse::get()->sendWheelEvent(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            Mouse::get()->sendLeaveEvent();
        }
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        handleTouch(event);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // For an arrival which is a device index, for a removal a joystick instance id, matching
        // what the two helpers take.
        connectController(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        disconnectController(event.cdevice.which);
        return;
    default:
        return;
    }
}

void SdlInput::pollGamepads()
{
    State& s = state();
    for (int32_t index = 0; index < Gamepad::count; ++index)
    {
        SDL_GameController* controller = s.pads[static_cast<size_t>(index)].controller;
        if (!controller)
        {
            continue;
        }
        auto gamepad = Gamepad::get(index);
        // SDL's axes 0 to 3 are the sticks' x and y in the gamepad's order; odd ones are y.
        for (int32_t axis = 0; axis < 4; ++axis)
        {
            // Even axes are x and keep their sign; odd ones are y and pass through stickYValue, so
            // a raw y of -32768 (full up) gives 1.
            int16_t raw = SDL_GameControllerGetAxis(
                controller, static_cast<SDL_GameControllerAxis>(SDL_CONTROLLER_AXIS_LEFTX + axis));
            gamepad->sendAxisEvent(axis, axis % 2 == 0 ? stickValue(raw) : stickYValue(raw));
        }
        const SDL_GameControllerAxis triggers[] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        for (int32_t side = 0; side < 2; ++side)
        {
            // Each trigger is reported twice with the same 0 to 1 value, as axis 4 or 5 and as
            // analog button 6 or 7.
            double value = triggerValue(SDL_GameControllerGetAxis(controller, triggers[side]));
            gamepad->sendAxisEvent(4 + side, value);
            gamepad->sendButtonEvent(6 + side, value);
        }
        for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        {
            auto sdlButton = static_cast<SDL_GameControllerButton>(button);
            int32_t number = gamepadButton(sdlButton);
            if (number >= 0)
            {
                // Digital buttons report 1 or 0; sendButtonEvent compares with the last value, so
                // only presses and releases reach listeners.
                gamepad->sendButtonEvent(number, SDL_GameControllerGetButton(controller, sdlButton) ? 1.0 : 0.0);
            }
        }
    }
}

void SdlInput::reset()
{
    State& s = state();
    for (Pad& pad : s.pads)
    {
        if (pad.controller)
        {
            SDL_GameControllerClose(pad.controller);
        }
    }
    // Clearing State sends no disconnect events and leaves the Gamepad objects and their state as
    // they were.
    s = State{};
}

} // namespace kha::input
