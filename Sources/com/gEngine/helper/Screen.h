#pragma once

#include "kha/Window.h"

#include <cstdint>

namespace com::gEngine::helper
{

// The size in pixels of the platform's first window (0 before it exists).
class Screen
{
public:
    static int32_t getWidth()
    {
        auto window = kha::Window::get(0);
        return window ? window->get_width() : 0;
    }
    static int32_t getHeight()
    {
        auto window = kha::Window::get(0);
        return window ? window->get_height() : 0;
    }
};

} // namespace com::gEngine::helper
