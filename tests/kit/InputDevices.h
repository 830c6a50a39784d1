#pragma once

#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/Surface.h"

namespace kit
{

// Every input device as new: no listeners, nothing held, no pad connected.
inline void resetInputDevices()
{
    kha::input::Keyboard::reset();
    kha::input::Mouse::reset();
    kha::input::Surface::reset();
    kha::input::Gamepad::reset();
}

} // namespace kit
