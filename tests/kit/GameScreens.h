#pragma once

// What the game's screens show, as read off the X screen by the window tests and the window benchmark.
#include "kit/Pixels.h"
#include "kit/XScreen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kit
{

using Screen = std::vector<uint8_t>;

// A box of the screen: columns x0 to x1 and rows y0 to y1, the ends excluded.
struct Box
{
    int x0 = 0;
    int y0 = 0;
    int x1 = SCREEN_WIDTH;
    int y1 = SCREEN_HEIGHT;
};

// The pixels of a colour class inside a box (outside the debug line): how many, and their centre.
struct Blob
{
    int count = 0;
    double x = 0;
    double y = 0;
};

template <class Mask> Blob blobOf(const Screen& screen, Mask mask, Box box = {})
{
    Blob blob;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, SCREEN_HEIGHT); ++y)
    {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, SCREEN_WIDTH); ++x)
        {
            if (!inDebugLine(x, y) && mask(pixelAt(screen, SCREEN_WIDTH, x, y)))
            {
                ++blob.count;
                blob.x += x;
                blob.y += y;
            }
        }
    }
    if (blob.count > 0)
    {
        blob.x /= blob.count;
        blob.y /= blob.count;
    }
    return blob;
}

// The share of a box's pixels in a colour class.
template <class Mask> double shareOf(const Screen& screen, Mask mask, Box box)
{
    const double area = static_cast<double>(box.x1 - box.x0) * (box.y1 - box.y0);
    return blobOf(screen, mask, box).count / area;
}

// The game-over screen's dark red.
inline bool gameOverRed(Rgba p)
{
    return p.r >= 55 && p.r <= 150 && p.g <= 30 && p.b <= 35 && p.r >= 2 * std::max(p.g, p.b) + 20;
}

inline bool showsGameOver(const Screen& screen)
{
    return shareOf(screen, gameOverRed, {0, 22, SCREEN_WIDTH, SCREEN_HEIGHT}) > 0.6;
}

} // namespace kit
