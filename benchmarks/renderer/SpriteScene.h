#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

// The scene that the floor benchmark draws in every way: 2,000 sprites of 32 by 32 pixels on the virtual screen of
// 1280 by 720, each playing one of four eight-frame animations of one atlas, moving at a constant velocity that
// bounces off the screen's edges and turning at a constant speed. Everything comes from one seeded generator and a
// fixed step of 1/60 s: no clock, so every run and every build sees the same scene.
namespace bench::scene
{

constexpr int32_t kSprites = 2000;
constexpr int32_t kCell = 32;       // pixels, the side of a sprite and of an atlas cell
constexpr float kPivot = kCell / 2; // sprites turn about their centre, which sits at their position
constexpr int32_t kFramesPerAnimation = 8;
constexpr int32_t kAnimations = 4;
constexpr int32_t kAtlasWidth = kCell * kFramesPerAnimation;
constexpr int32_t kAtlasHeight = kCell * kAnimations;
constexpr double kScreenWidth = 1280;
constexpr double kScreenHeight = 720;
constexpr double kStep = 1.0 / 60.0;      // seconds per update
constexpr double kFrameTime = 1.0 / 30.0; // seconds per animation frame, the engine's timeline default

// Position (virtual pixels), velocity (pixels a second), rotation (radians) and spin (radians a second).
struct Motion
{
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    double angle = 0;
    double spin = 0;

    void step()
    {
        x += vx * kStep;
        y += vy * kStep;
        angle += spin * kStep;
        bounce(x, vx, kScreenWidth);
        bounce(y, vy, kScreenHeight);
    }

private:
    static void bounce(double& position, double& velocity, double limit)
    {
        if (position < 0 || position > limit)
        {
            position = position < 0 ? -position : 2 * limit - position;
            velocity = -velocity;
        }
    }
};

struct SpriteStart
{
    Motion motion;
    int32_t animation = 0;  // row of the atlas
    double startTime = 0.0; // seconds the sprite's timeline has run before the first update
};

inline std::vector<SpriteStart> spriteStarts()
{
    std::mt19937 generator(52);
    const auto uniform = [&](double low, double high)
    { return low + (high - low) * (static_cast<double>(generator()) / 4294967296.0); };
    std::vector<SpriteStart> starts(kSprites);
    for (SpriteStart& start : starts)
    {
        const double heading = uniform(0, 2 * std::numbers::pi);
        const double speed = uniform(20, 120);
        start.motion = {uniform(0, kScreenWidth),  uniform(0, kScreenHeight),        speed * std::cos(heading),
                        speed * std::sin(heading), uniform(0, 2 * std::numbers::pi), uniform(-2, 2)};
        start.animation = static_cast<int32_t>(generator() % kAnimations);
        start.startTime = uniform(0, kFrameTime * kFramesPerAnimation);
    }
    return starts;
}

// A cell's corners in the order loaded images store them: top-left, bottom-left, top-right, bottom-right (x, y).
constexpr std::array<float, 8> kCorners = {0, 0, 0, kCell, kCell, 0, kCell, kCell};

// Texture coordinates of frame `frame` (0 to 7) of animation `animation`, corner by corner as kCorners.
inline std::array<float, 8> cellUVs(int32_t animation, int32_t frame)
{
    const float u0 = static_cast<float>(frame) / kFramesPerAnimation;
    const float u1 = static_cast<float>(frame + 1) / kFramesPerAnimation;
    const float v0 = static_cast<float>(animation) / kAnimations;
    const float v1 = static_cast<float>(animation + 1) / kAnimations;
    return {u0, v0, u0, v1, u1, v0, u1, v1};
}

// RGBA8 rows from the top, alpha premultiplied (the default blend is one, one minus source alpha): in each cell
// a disc in the animation's colour whose radius grows frame by frame, with a soft rim, and a white spoke to the
// right so that a turn shows.
inline std::vector<uint8_t> atlasPixels()
{
    constexpr uint8_t kColours[kAnimations][3] = {{230, 80, 60}, {70, 200, 90}, {60, 120, 230}, {220, 200, 60}};
    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
    for (int32_t py = 0; py < kAtlasHeight; ++py)
    {
        for (int32_t px = 0; px < kAtlasWidth; ++px)
        {
            const int32_t animation = py / kCell;
            const double radius = 9 + px / kCell;
            const double dx = px % kCell + 0.5 - static_cast<double>(kPivot);
            const double dy = py % kCell + 0.5 - static_cast<double>(kPivot);
            const double distance = std::sqrt(dx * dx + dy * dy);
            const int32_t alpha = distance < radius - 1 ? 255 : distance < radius ? 128 : 0;
            const bool spoke = dx > 0 && std::fabs(dy) < 2;
            uint8_t* out = pixels.data() + (static_cast<size_t>(py) * kAtlasWidth + static_cast<size_t>(px)) * 4;
            for (int32_t channel = 0; channel < 3; ++channel)
            {
                out[channel] = static_cast<uint8_t>((spoke ? 255 : kColours[animation][channel]) * alpha / 255);
            }
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return pixels;
}

} // namespace bench::scene
