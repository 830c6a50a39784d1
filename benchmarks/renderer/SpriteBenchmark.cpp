// Updates and draws 2,000 animated sprites, each playing a label of an eight-frame sprite sheet through its
// own timeline, for a number of ticks (one update of 1/60 s and one frame each) through the real renderer
// (headless GL, software rendering under SDL_VIDEODRIVER=offscreen), and prints the median CPU time per
// frame and the draw calls per frame.
//
// Usage: benchmark_renderer_sprites [ticks]   (default 600)

#include "com/gEngine/AnimationData.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"
#include "kha/Shaders.h"
#include "kha/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using com::gEngine::AnimationData;
using com::gEngine::DrawArea;
using com::gEngine::Frame;
using com::gEngine::GEngine;
using com::gEngine::Label;
using com::gEngine::LabelList;
using com::gEngine::display::BasicSprite;
using com::gEngine::display::Layer;

namespace
{

constexpr int32_t kSprites = 2000;
constexpr int32_t kFrames = 8;
constexpr float kCell = 16;

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Eight 16 by 16 cells side by side in one texture, in two labelled runs of four.
std::shared_ptr<AnimationData> sheet(int32_t texture)
{
    auto animation = std::make_shared<AnimationData>();
    animation->name = "sheet";
    animation->texturesID = texture;
    for (int32_t k = 0; k < kFrames; ++k)
    {
        const float u0 = static_cast<float>(k) / kFrames;
        const float u1 = static_cast<float>(k + 1) / kFrames;
        auto frame = std::make_shared<Frame>();
        frame->vertexs = {0, 0, 0, kCell, kCell, 0, kCell, kCell};
        frame->UVs = {u0, 0, u0, 1, u1, 0, u1, 1};
        frame->drawArea = std::make_shared<DrawArea>(0, 0, kCell, kCell);
        animation->frames.push_back(frame);
    }
    animation->labels = std::make_shared<LabelList>(
        LabelList{std::make_shared<Label>("walk", 0), std::make_shared<Label>("run", kFrames / 2)});
    return animation;
}

} // namespace

int main(int argc, char** argv)
{
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    kha::GpuDevice::createHeadless(1280, 720);
    kha::Shaders::init();
    kha::Window::create(nullptr, kha::GpuDevice::i->drawableWidth(), kha::GpuDevice::i->drawableHeight());
    GEngine::create(1280, 720, 1);
    GEngine::i->createDefaultPainters();
    auto framebuffer = std::make_shared<kha::Framebuffer>(0);

    std::vector<uint8_t> pixels(static_cast<size_t>(kCell) * kFrames * static_cast<size_t>(kCell) * 4, 180);
    const auto image =
        kha::Image::fromBytes(pixels, static_cast<int32_t>(kCell) * kFrames, static_cast<int32_t>(kCell));
    const auto animation = sheet(GEngine::i->addTexture(image));
    auto layer = std::make_shared<Layer>();
    for (int32_t k = 0; k < kSprites; ++k)
    {
        auto sprite = std::make_shared<BasicSprite>(animation);
        sprite->x = static_cast<float>((k % 50) * 25 - 620);
        sprite->y = static_cast<float>((k / 50) * 17 - 340);
        sprite->set_rotation(0.01 * k);
        sprite->timeline.playAnimation(k % 2 == 0 ? "walk" : "run");
        sprite->timeline.update(0.01 * (k % 7));
        layer->addChild(sprite);
    }
    GEngine::i->mStage->addChild(layer);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(ticks));
    for (int t = 0; t < ticks; ++t)
    {
        const double start = cpuMilliseconds();
        GEngine::i->mStage->update(1.0 / 60.0);
        GEngine::i->draw(framebuffer);
        kha::GpuDevice::i->present();
        times.push_back(cpuMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("animated sprites: %d sprites with timelines, %d ticks (update and frame each)\n", kSprites, ticks);
    std::printf("median CPU ms per frame: %.3f\n", times[times.size() / 2]);
    std::printf("draw calls per frame: %d\n", GEngine::lastDrawCount);
    GEngine::i->unload();
    GEngine::reset();
    return 0;
}
