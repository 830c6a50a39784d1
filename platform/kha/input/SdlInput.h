#pragma once

#include <SDL.h>

#include <cstdint>

namespace kha::input
{

// Turns SDL's input events into the devices' events, in the numbering the engine expects: key codes
// (KeyCode), mouse buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons, touch fingers as small
// slots, and SDL game controllers as gamepads 0 to 3 in the order they connect. The mouse events SDL makes
// up from touches are dropped: a touch reaches the engine once, as a touch.
class SdlInput
{
public:
    // SDL settings for input; call before SDL_Init. Gamepads report also while no window has the focus
    // (the window may never get it under an X server without a window manager).
    static void configure();

    // KeyCode of an SDL key, 0 for keys without one.
    static int32_t keyCode(SDL_Keycode key);
    // Mouse button number of an SDL button, -1 for none.
    static int32_t mouseButton(uint8_t button);
    // Gamepad button number of an SDL controller button, -1 for none.
    static int32_t gamepadButton(SDL_GameControllerButton button);
    // Stick x axes: raw / 32768, right positive.
    static double stickValue(int16_t raw);
    // Stick y axes: SDL counts down as positive, the gamepad up: -raw / 32768 (full up exactly 1).
    static double stickYValue(int16_t raw);
    // Triggers: 0 to 1, a full pull exactly 1.
    static double triggerValue(int16_t raw);

    // Feeds one event to the devices. Key repeats are dropped.
    static void handleEvent(const SDL_Event& event);
    // Reads every connected controller and reports the values that changed since the last poll.
    static void pollGamepads();
    // Closes the controllers and forgets the touch slots.
    static void reset();
};

} // namespace kha::input
