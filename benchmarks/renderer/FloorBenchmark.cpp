// How close the engine's sprite frame is to its floor. The scene: 2,000 moving, turning, animated sprites of 32 by
// 32 pixels from one atlas, alpha blended, on a headless window of 1280 by 720 (software rendering under
// SDL_VIDEODRIVER=offscreen). Each frame is one update of 1/60 s (movement, rotation, animation) and one draw, then
// present. It is drawn three ways in one run, in rounds of 30 frames taken in turn after 60 frames of warm-up each:
//
//   engine     BasicSprites in a layer of the stage, drawn by GEngine::draw: the off-screen buffer, the painters'
//              batches and the final copy;
//   offscreen  a minimal GL 3.3 batch of the benchmark's own with the engine's GL pattern: a render target,
//              batches of 625 quads uploaded by glBufferSubData, the final copy to the window;
//   plain      the same batch plain: one streamed buffer, one draw, straight to the window.
//
// The two batches compute the engine's corners from the same motion on the CPU and are as tight as plain GL
// allows, so they are the floors the engine is measured against. Printed for each: the medians of the main
// thread's CPU time per frame (update and submission up to present, CLOCK_THREAD_CPUTIME_ID: the thread's own
// work, not the driver's rasteriser threads) and of the wall time of the whole frame with glFinish, and the
// engine's ratios to both floors.
//
// --hash prints instead, for the engine, one hash per frame from the first: every byte uploaded to a buffer,
// every draw, clear and blit with the GL state in effect for it, and the window's pixels read back after glFinish.
// Two builds that draw the same frames print the same lines, however often they set each state.
//
// --only NAME runs one of the three, so that callgrind can count one path's instructions on the main thread; it
// collects only in the timed frames, so the count it prints ("Collected") divided by frames x 2,000 is
// instructions per sprite per frame:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedFrame*' --separate-threads=yes
//       bench_renderer_floor 100 --only engine
// (one command; the main thread's figures are in the output file ending in -01)
//
// Mesa's software rasteriser runs on one thread per CPU the process may use, and on the main thread itself when
// that is one (taskset to one core): the benchmark then asks for two rasteriser threads (LP_NUM_THREADS, unless
// set), so that the main thread's CPU time stays its own work.
//
// Usage: bench_renderer_floor [frames] [--only engine|offscreen|plain] [--hash]
//        (frames: timed frames of each, default 600; with --hash the frames hashed, default 300)

#include "DrawRecorder.h"
#include "EngineScene.h"
#include "GlContext.h"
#include "MinimalBatch.h"
#include "RendererBench.h"
#include "SpriteScene.h"
#include "kha/GpuDevice.h"
#include "lang/Error.h"
#include "lang/Trace.h"

#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using bench::DrawPath;

constexpr int kWarmUpFrames = 60;
constexpr int kRoundFrames = 30;

struct Options
{
    int frames = 0;
    bool hash = false;
    std::optional<std::string> only;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int k = 1; k < argc; ++k)
    {
        const std::string argument = argv[k];
        if (argument == "--hash")
        {
            options.hash = true;
        }
        else if (argument == "--only" && k + 1 < argc)
        {
            options.only = argv[++k];
        }
        else if (!argument.empty() && std::isdigit(static_cast<unsigned char>(argument.front())))
        {
            options.frames = std::max(1, std::atoi(argument.c_str()));
        }
        else
        {
            throw lang::Error("Usage: bench_renderer_floor [frames] [--only engine|offscreen|plain] [--hash]");
        }
    }
    if (options.frames == 0)
    {
        options.frames = options.hash ? 300 : 600;
    }
    return options;
}

struct Path
{
    std::string name;
    std::string description;
    std::unique_ptr<DrawPath> path;
    std::vector<double> cpuMilliseconds{};
    std::vector<double> wallMilliseconds{};
};

void keepRasterisingOffTheMainThread()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int cpus = sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 1;
    setenv("LP_NUM_THREADS", std::to_string(std::max(2, cpus)).c_str(), 0);
}

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void drawFrame(DrawPath& path)
{
    path.update();
    path.submit();
    kha::GpuDevice::i->present();
}

// What callgrind counts (--toggle-collect): kept out of line so that it has a name.
[[gnu::noinline]] void timedFrame(DrawPath& path)
{
    drawFrame(path);
}

void measureFrame(Path& path)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMilliseconds();
    timedFrame(*path.path);
    path.cpuMilliseconds.push_back(threadCpuMilliseconds() - cpuStart);
    glFinish();
    path.wallMilliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
}

void warmUp(DrawPath& path)
{
    path.enter();
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        drawFrame(path);
        glFinish();
    }
}

std::vector<Path> paths(const std::shared_ptr<kha::Framebuffer>& framebuffer, const std::optional<std::string>& only)
{
    using bench::MinimalBatch;
    std::vector<Path> chosen;
    const auto wanted = [&](const char* name) { return !only || *only == name; };
    if (wanted("engine"))
    {
        chosen.push_back({"engine", "the engine", std::make_unique<bench::EngineScene>(framebuffer)});
    }
    if (wanted("offscreen"))
    {
        chosen.push_back({"offscreen", "batch, off-screen buffer, 625 a draw, copy",
                          std::make_unique<MinimalBatch>(MinimalBatch::Form::Offscreen)});
    }
    if (wanted("plain"))
    {
        chosen.push_back(
            {"plain", "batch, plain: one buffer, one draw", std::make_unique<MinimalBatch>(MinimalBatch::Form::Plain)});
    }
    if (chosen.empty())
    {
        throw lang::Error("--only takes engine, offscreen or plain");
    }
    return chosen;
}

void measure(std::vector<Path>& chosen, int frames)
{
    for (Path& path : chosen)
    {
        warmUp(*path.path);
    }
    for (int done = 0; done < frames; done += kRoundFrames)
    {
        for (Path& path : chosen)
        {
            path.path->enter();
            for (int frame = done; frame < std::min(frames, done + kRoundFrames); ++frame)
            {
                measureFrame(path);
            }
        }
    }
}

void printFigures(const std::vector<Path>& chosen, int frames)
{
    std::printf("sprite frame and its floor: %d sprites of %d x %d from one atlas, alpha blended, %d x %d; %d frames "
                "each in rounds of %d taken in turn, after %d of warm-up\n",
                bench::scene::kSprites, bench::scene::kCell, bench::scene::kCell, kha::GpuDevice::i->drawableWidth(),
                kha::GpuDevice::i->drawableHeight(), frames, kRoundFrames, kWarmUpFrames);
    std::printf("CPU: the main thread's own, update and submission up to present; wall: the whole frame with "
                "glFinish. Medians; the ratios are the engine's figure over the row's.\n\n");
    std::printf("%-44s %8s %8s %8s %10s %10s\n", "drawn by", "CPU ms", "wall ms", "batches", "CPU ratio", "wall ratio");
    const Path* engine = chosen.front().name == "engine" ? &chosen.front() : nullptr;
    for (const Path& path : chosen)
    {
        const double cpu = median(path.cpuMilliseconds);
        const double wall = median(path.wallMilliseconds);
        std::printf("%-44s %8.3f %8.3f %8d", path.description.c_str(), cpu, wall, path.path->batches());
        if (engine != nullptr)
        {
            std::printf(" %10.2f %10.2f", median(engine->cpuMilliseconds) / cpu,
                        median(engine->wallMilliseconds) / wall);
        }
        std::printf("\n");
    }
}

// One line a frame: the frame's GL draws, the bytes it uploaded and its hash; then the hash of all lines.
void printHashes(bench::EngineScene& engine, int frames)
{
    engine.enter();
    bench::DrawRecorder recorder;
    bench::Hash all;
    const int32_t width = kha::GpuDevice::i->drawableWidth();
    const int32_t height = kha::GpuDevice::i->drawableHeight();
    std::printf("engine, %d frames from the first: frame, GL draws, bytes uploaded, hash of the uploads, of the "
                "draws, clears and blits with the state in effect for each, and of the pixels\n",
                frames);
    for (int frame = 0; frame < frames; ++frame)
    {
        engine.update();
        engine.submit();
        glFinish();
        recorder.addPixels(kha::GpuDevice::i->readWindowPixels(0, 0, width, height));
        const bench::DrawRecorder::FrameRecord record = recorder.endFrame();
        kha::GpuDevice::i->present();
        std::printf("%5d %4d %8lld  %016llx\n", frame, record.draws, static_cast<long long>(record.uploadedBytes),
                    static_cast<unsigned long long>(record.hash));
        all.add(record.hash);
    }
    std::printf("all %31s%016llx\n", "", static_cast<unsigned long long>(all.value()));
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    lang::setTraceSink([](const std::string&) {});
    keepRasterisingOffTheMainThread();
    const auto framebuffer = bench::startRenderer();
    if (options.hash)
    {
        bench::EngineScene engine(framebuffer);
        printHashes(engine, options.frames);
    }
    else
    {
        const bench::GlContext renderer = bench::GlContext::current();
        std::vector<Path> chosen = paths(framebuffer, options.only);
        measure(chosen, options.frames);
        printFigures(chosen, options.frames);
        // The batches' contexts go first; the renderer stops in its own.
        chosen.clear();
        renderer.makeCurrent();
    }
    bench::stopRenderer();
    return 0;
}
