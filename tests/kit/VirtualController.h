#pragma once

#include <SDL.h>

namespace kit
{

// Attaches a virtual SDL game controller with every standard axis and button (SDL's game controller
// subsystem must be running). Returns its device index, or -1 with SDL_GetError saying why.
inline int attachVirtualController()
{
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    return SDL_JoystickAttachVirtualEx(&description);
}

} // namespace kit
