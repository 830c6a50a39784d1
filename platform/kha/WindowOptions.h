#pragma once

#include <cstdint>
#include <string>

namespace kha
{

enum class WindowMode : int32_t
{
    // A window of the given size.
    Windowed = 0,
    // A borderless window covering the display.
    Fullscreen = 1,
    // The display switched to the given size.
    ExclusiveFullscreen = 2,
};

// How the window is created. A display of -1 is the primary display.
struct WindowOptions
{
    static constexpr int32_t FeatureResizable = 1;
    static constexpr int32_t FeatureMinimizable = 2;
    static constexpr int32_t FeatureMaximizable = 4;
    static constexpr int32_t FeatureBorderless = 8;
    static constexpr int32_t FeatureOnTop = 16;

    std::string title;
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 800;
    int32_t height = 600;
    int32_t display = -1;
    bool visible = true;
    // A sum of the Feature values.
    int32_t windowFeatures = FeatureResizable | FeatureMinimizable | FeatureMaximizable;
    WindowMode mode = WindowMode::Windowed;
};

} // namespace kha
