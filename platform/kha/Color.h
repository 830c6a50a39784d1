#pragma once

#include <cstdint>

namespace kha
{

// A colour as one 32-bit ARGB value (alpha in the top byte): 0xFF000000 is opaque black.
struct Color
{
    uint32_t value = 0xFF000000u;

    constexpr Color() = default;
    // Implicit, so 0xFFFFFFFF can be written where a colour is expected.
    constexpr Color(uint32_t argb) : value(argb) {}

    // Each channel is truncated from value x 255 (0.5 gives 127) and kept within 0 to 255; NaN gives 0.
    static Color fromFloats(float r, float g, float b, float a = 1.0f);
    static Color fromBytes(int32_t r, int32_t g, int32_t b, int32_t a = 255);

    constexpr int32_t get_Rb() const { return static_cast<int32_t>((value >> 16) & 0xFFu); }
    constexpr int32_t get_Gb() const { return static_cast<int32_t>((value >> 8) & 0xFFu); }
    constexpr int32_t get_Bb() const { return static_cast<int32_t>(value & 0xFFu); }
    constexpr int32_t get_Ab() const { return static_cast<int32_t>(value >> 24); }
    // Channels as 0 to 1.
    float get_R() const;
    float get_G() const;
    float get_B() const;
    float get_A() const;

    constexpr bool operator==(const Color& other) const = default;

    static constexpr uint32_t Black = 0xFF000000u;
    static constexpr uint32_t White = 0xFFFFFFFFu;
    static constexpr uint32_t Red = 0xFFFF0000u;
    static constexpr uint32_t Green = 0xFF00FF00u;
    static constexpr uint32_t Blue = 0xFF0000FFu;
    static constexpr uint32_t Transparent = 0x00000000u;
};

} // namespace kha
