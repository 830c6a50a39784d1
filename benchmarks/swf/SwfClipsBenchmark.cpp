// Draws 200 playing clips of the crab's movie through the real renderer (headless GL) and prints the median
// CPU milliseconds per frame (update and draw) and the draw calls per frame.
//
// Usage: SDL_VIDEODRIVER=offscreen bench_swf_clips [frames]   (default 200)

#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "extraSwf/SwfDB.h"
#include "extraSwf/SwfLoader.h"
#include "extraSwf/display/Sprite.h"
#include "kha/Assets.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Shaders.h"
#include "kha/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

using com::gEngine::GEngine;

namespace
{

// The clips are laid out 20 to a row below, so 200 clips fill 10 rows.
constexpr int32_t kClips = 200;

double cpuMilliseconds()
{
    // This is CPU time summed over the process's threads, not wall time, so time spent blocked is
    // not counted.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The frame count is at least 1, so the median index below is always valid; a non-numeric
    // argument gives atoi 0, which becomes 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::filesystem::current_path(ZV_GAME_DIR);
    kha::GpuDevice::createHeadless(1280, 720);
    kha::Shaders::init();
    // The window takes the device's drawable size, so the device must be created first.
    kha::Window::create(nullptr, kha::GpuDevice::i->drawableWidth(), kha::GpuDevice::i->drawableHeight());
    GEngine::create(1280, 720, 1);
    GEngine::i->createDefaultPainters();
    auto framebuffer = std::make_shared<kha::Framebuffer>(0);
    kha::Assets::blobs.add(kha::AssetDescription{"cangre_swf", {"cangre.swf"}, "blob"});
    // The loaded data is read from SwfDB right after this call returns.
    extraSwf::SwfLoader("cangre_swf", 2.0, 0.1).load([] {});

    auto layer = std::make_shared<com::gEngine::display::Layer>();
    // The crab's symbols with more than one frame play; the rest place the main timeline.
    std::vector<int32_t> symbols;
    for (const auto& [id, symbol] : extraSwf::SwfDB::get_i()->getData("cangre_swf")->sprites)
    {
        if (symbol->frames.size() > 1)
        {
            symbols.push_back(id);
        }
    }
    // When no symbol has more than one frame, every clip plays the main timeline (-1).
    if (symbols.empty())
    {
        symbols.push_back(-1);
    }
    for (int32_t k = 0; k < kClips; ++k)
    {
        auto clip = std::make_shared<extraSwf::display::Sprite>("cangre_swf", symbols[k % symbols.size()]);
        // For example, k = 25 sits at column 5, row 1: x = 5*60-600 = -300, y = 70-330 = -260.
        clip->x = static_cast<float>((k % 20) * 60 - 600);
        clip->y = static_cast<float>((k / 20) * 70 - 330);
        clip->scaleX = clip->scaleY = 0.4f;
        // Starting frames are staggered by k; the max keeps a clip with zero total frames from
        // causing a modulo by zero.
        clip->timeline.gotoAndPlay(k % std::max(1, clip->timeline.totalFrames));
        layer->addChild(clip);
    }
    GEngine::i->mStage->addChild(layer);

    std::vector<double> times;
    int32_t draws = 0;
    for (int f = 0; f < frames; ++f)
    {
        const double start = cpuMilliseconds();
        GEngine::i->mStage->update(1.0 / 60);
        GEngine::i->draw(framebuffer);
        // This is overwritten every frame, so the report gives the last frame's draw calls.
        draws = GEngine::lastDrawCount;
        kha::GpuDevice::i->present();
        times.push_back(cpuMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("swf clips: %d playing clips of %zu crab symbols, %d frames\n", kClips, symbols.size(), frames);
    // Sorted times give the upper median for even counts: 200 frames read index 100.
    std::printf("median CPU ms per frame: %.3f\n", times[times.size() / 2]);
    std::printf("draw calls per frame: %d\n", draws);
    extraSwf::SwfDB::get_i()->clear();
    GEngine::i->unload();
    GEngine::reset();
    return 0;
}
