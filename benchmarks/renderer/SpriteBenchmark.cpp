// Updates and draws 2,000 animated sprites, each playing a label of an eight-frame sprite sheet through its
// own timeline, for a number of ticks (one update of 1/60 s and one frame each) through the real renderer
// (headless GL, software rendering under SDL_VIDEODRIVER=offscreen), and prints the median CPU time per
// frame and the draw calls per frame.
//
// Usage: bench_renderer_sprites [ticks]   (default 600)

#include "RendererBench.h"
#include "com/gEngine/AnimationData.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "kha/GpuDevice.h"
#include "kha/Image.h"

#include <cstdio>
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
    const int ticks = bench::countArgument(argc, argv, 600);
    const auto framebuffer = bench::startRenderer();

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

    const auto tick = [&]
    {
        GEngine::i->mStage->update(1.0 / 60.0);
        GEngine::i->draw(framebuffer);
        kha::GpuDevice::i->present();
    };
    const double median = bench::medianCpuMilliseconds(ticks, tick);
    std::printf("animated sprites: %d sprites with timelines, %d ticks (update and frame each)\n", kSprites, ticks);
    std::printf("median CPU ms per frame: %.3f\n", median);
    std::printf("draw calls per frame: %d\n", GEngine::lastDrawCount);
    bench::stopRenderer();
    return 0;
}
