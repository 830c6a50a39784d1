// Draws frames of 2,000 textured quads in 20 layers through the real renderer (headless GL, software
// rendering under SDL_VIDEODRIVER=offscreen) and prints the median CPU time per frame and the draw calls.
//
// Usage: bench_renderer_frame [frames]   (default 200)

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
using com::gEngine::Frame;
using com::gEngine::GEngine;
using com::gEngine::display::BasicSprite;
using com::gEngine::display::Layer;

namespace
{

constexpr int32_t kLayers = 20;
constexpr int32_t kQuadsPerLayer = 100;

// A one-quad animation of a 16 by 16 texture, corners as loaded images store them.
std::shared_ptr<AnimationData> quadAnimation(int32_t texture)
{
    auto animation = std::make_shared<AnimationData>();
    animation->texturesID = texture;
    auto frame = std::make_shared<Frame>();
    frame->vertexs = {0, 0, 0, 16, 16, 0, 16, 16};
    frame->UVs = {0, 0, 0, 1, 1, 0, 1, 1};
    animation->frames.push_back(frame);
    return animation;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = bench::countArgument(argc, argv, 200);
    const auto framebuffer = bench::startRenderer();

    std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    const auto animation = quadAnimation(GEngine::i->addTexture(kha::Image::fromBytes(pixels, 16, 16)));
    for (int32_t l = 0; l < kLayers; ++l)
    {
        auto layer = std::make_shared<Layer>();
        layer->x = static_cast<float>(l * 10 - 640);
        for (int32_t q = 0; q < kQuadsPerLayer; ++q)
        {
            auto sprite = std::make_shared<BasicSprite>(animation);
            sprite->x = static_cast<float>((q % 20) * 40);
            sprite->y = static_cast<float>((q / 20) * 60 - 300);
            layer->addChild(sprite);
        }
        GEngine::i->mStage->addChild(layer);
    }

    const auto frame = [&]
    {
        GEngine::i->draw(framebuffer);
        kha::GpuDevice::i->present();
    };
    const double median = bench::medianCpuMilliseconds(frames, frame);
    std::printf("renderer frame: %d quads in %d layers, %d frames\n", kLayers * kQuadsPerLayer, kLayers, frames);
    std::printf("median CPU ms per frame: %.3f\n", median);
    std::printf("draw calls per frame: %d\n", GEngine::lastDrawCount);
    bench::stopRenderer();
    return 0;
}
