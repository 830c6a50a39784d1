#pragma once

#include "kha/FramebufferOptions.h"
#include "kha/WindowOptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kha
{

// What System::start creates: the application's name, its window and that window's framebuffer. Unset
// window or framebuffer options take their defaults; an unset window takes the title and size from here.
struct SystemOptions
{
    std::string title = "Kha";
    int32_t width = 800;
    int32_t height = 600;
    std::optional<WindowOptions> window;
    std::optional<FramebufferOptions> framebuffer;
};

} // namespace kha
