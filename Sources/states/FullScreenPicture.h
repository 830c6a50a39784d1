#pragma once

#include <string>

namespace states
{

// Adds a sprite of the registered animation of that name to the world layer with its top-left corner at
// (-640, -360), which with the camera at rest covers the 1280 by 720 virtual screen.
void showFullScreen(const std::string& animationName);

} // namespace states
