#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace kit
{

// One RGBA8 pixel of read-back data.
struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;

    bool operator==(const Rgba& other) const = default;
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

inline std::ostream& operator<<(std::ostream& out, const Rgba& p)
{
    return out << "rgba(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The pixel at (x, y) of tightly packed RGBA8 rows, row 0 first.
inline Rgba pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t k = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels.at(k), pixels.at(k + 1), pixels.at(k + 2), pixels.at(k + 3)};
}

// Tightly packed RGBA8 bytes of the pixels, in their order: what pixelAt reads back.
inline std::vector<uint8_t> bytesOf(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Rgba& p : pixels)
    {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b),
                                   static_cast<uint8_t>(p.a)});
    }
    return bytes;
}

// Equal within tolerance steps in every channel.
inline bool near(const Rgba& a, const Rgba& b, int tolerance = 1)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

} // namespace kit
