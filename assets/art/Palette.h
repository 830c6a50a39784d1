/*
 * Fixed colours plus three constexpr blending helpers built on mix; shade and light blend towards
 * black and white while keeping the colour's own alpha.
 */
#pragma once

#include "authoring/SwfTypes.h"

// The one palette every asset draws from: a deep-sea blue world, warm crab skins, grey stone, brown junk.
namespace assets::palette
{

using authoring::Rgba;

// Crab skins 0, 1 and 2 (main colour); shades are derived from them.
inline constexpr Rgba skins[3] = {{220, 60, 40}, {40, 90, 220}, {240, 190, 30}};

inline constexpr Rgba eyeWhite{245, 245, 235};
inline constexpr Rgba ink{22, 20, 34};
inline constexpr Rgba metal{92, 98, 114};
inline constexpr Rgba metalLight{160, 168, 182};
inline constexpr Rgba flameOuter{255, 128, 24};
inline constexpr Rgba flameInner{255, 232, 120};

inline constexpr Rgba stone{110, 110, 120};
inline constexpr Rgba stoneDark{78, 78, 92};
inline constexpr Rgba stoneLight{146, 146, 158};
inline constexpr Rgba moss{52, 120, 70};

inline constexpr Rgba junk{120, 80, 40};
inline constexpr Rgba junkDark{82, 52, 24};
inline constexpr Rgba junkLight{168, 118, 62};
inline constexpr Rgba rust{150, 70, 30};

inline constexpr Rgba oil{25, 15, 35};
inline constexpr Rgba oilSheen{70, 46, 96};

inline constexpr Rgba snail{60, 200, 80};
inline constexpr Rgba snailDark{28, 120, 48};
inline constexpr Rgba snailSkin{236, 206, 150};

inline constexpr Rgba marker{255, 0, 255};

inline constexpr Rgba seaTop{36, 110, 168};
inline constexpr Rgba seaMid{16, 64, 124};
inline constexpr Rgba seaDeep{8, 28, 66};
inline constexpr Rgba sand{176, 152, 100};
inline constexpr Rgba sandDark{120, 100, 66};
inline constexpr Rgba rock{30, 44, 70};

inline constexpr Rgba gameOverRed{120, 10, 10};
inline constexpr Rgba white{255, 255, 255};
inline constexpr Rgba gold{255, 200, 40};
inline constexpr Rgba goldDark{214, 140, 20};

inline constexpr Rgba titleBlue{20, 60, 160};
inline constexpr Rgba tutoGreen{10, 120, 60};

// Mixes a towards b by t (0 to 1).
constexpr Rgba mix(Rgba a, Rgba b, double t)
{
    // Each channel moves t of the way from a to b and adds 0.5 before truncating, which rounds:
    // mixing red 220 towards 0 by 0.4 gives 132 + 0.5 = 132.5, stored as 132. The uint8_t operands
    // promote to int, so y - x may be negative.
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}
constexpr Rgba shade(Rgba c)
{
    // 40% towards black: skin 0 {220, 60, 40} becomes {132, 36, 24}. The target alpha is c.a, so
    // the alpha channel is unchanged.
    return mix(c, {0, 0, 0, c.a}, 0.4);
}
constexpr Rgba light(Rgba c)
{
    // 45% towards white: skin 0 {220, 60, 40} becomes {236, 148, 137}.
    return mix(c, {255, 255, 255, c.a}, 0.45);
}

} // namespace assets::palette
