#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace authoring
{

class BitWriter;

// Straight (not premultiplied) colour, 0 to 255 per channel.
struct Rgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    bool operator==(const Rgba&) const = default;
    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

// The SWF MATRIX as stored: optional scale pair, optional rotate/skew pair, translation in twips.
// A point maps to (sx*x + rs1*y + tx, rs0*x + sy*y + ty).
struct Matrix
{
    bool hasScale = false;
    double sx = 1.0;
    double sy = 1.0;
    bool hasRotate = false;
    double rs0 = 0.0;
    double rs1 = 0.0;
    int32_t tx = 0;
    int32_t ty = 0;

    bool operator==(const Matrix&) const = default;

    // Translation only (no scale or rotate part), given in pixels.
    static Matrix translate(double xPx, double yPx);
    // Scale then rotate (radians, clockwise on a y-down screen) then translate (pixels). Always carries the
    // scale part, so that a modify record written with it replaces both scale and rotation of the instance.
    static Matrix transform(double xPx, double yPx, double scaleX = 1.0, double scaleY = 1.0, double angle = 0.0);

    bool isIdentity() const;
    void write(BitWriter& out) const;
};

// CXFORMWITHALPHA: multipliers in 8.8 fixed point (256 is 1.0), add terms in channel units.
struct ColorTransform
{
    std::optional<std::array<int32_t, 4>> mult;
    std::optional<std::array<int32_t, 4>> add;

    static ColorTransform alpha(double factor);
    static ColorTransform multiply(double r, double g, double b, double a = 1.0);
    void write(BitWriter& out) const;
};

// SWF blend modes by file value; PlaceObject3 writes them.
enum class BlendMode : uint8_t
{
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
};

} // namespace authoring
