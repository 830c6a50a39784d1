// A program on the platform's process entry for the tests that need a process of their own. ZV_PROBE
// chooses what it does inside the start callback:
//   window         the game's window and system options; prints "running" once the loop has run 30 frames
//                  and 30 ticks, runs until the window is closed, then prints the number of frames and ticks
//   missing-image, missing-sound, missing-blob, missing-font   loads an asset whose file does not exist
//   error          raises an error from the tick

#include "kha/Assets.h"
#include "kha/Main.h"
#include "kha/Scheduler.h"
#include "kha/System.h"
#include "lang/Error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr int kRunningCount = 30;

kha::SystemOptions gameOptions()
{
    kha::WindowOptions window;
    window.title = "ZORVELANTIS";
    window.x = 0;
    window.y = 0;
    window.width = 1280;
    window.height = 720;
    window.visible = true;
    window.windowFeatures = kha::WindowOptions::FeatureBorderless;
    window.mode = kha::WindowMode::Fullscreen;
    kha::SystemOptions options;
    options.title = "zelkTest";
    options.width = 1280;
    options.height = 720;
    options.window = window;
    return options;
}

kha::AssetDescription missing(const std::string& type, const std::string& file)
{
    return kha::AssetDescription{"nothing", {file}, type, 0, 0};
}

} // namespace

void Main::main()
{
    const char* choice = std::getenv("ZV_PROBE");
    const std::string probe = choice ? choice : "window";
    int frames = 0;
    int ticks = 0;
    bool reported = false;
    const auto reportRunning = [&]
    {
        if (!reported && frames >= kRunningCount && ticks >= kRunningCount)
        {
            reported = true;
            std::printf("running\n");
            std::fflush(stdout);
        }
    };
    kha::System::start(gameOptions(),
                       [&](std::shared_ptr<kha::Window>)
                       {
                           kha::System::notifyOnFrames(
                               [&](const auto&)
                               {
                                   ++frames;
                                   reportRunning();
                               });
                           kha::Scheduler::addTimeTask(
                               [&]
                               {
                                   ++ticks;
                                   reportRunning();
                                   if (probe == "error")
                                   {
                                       throw lang::Error("Sound not found nothing");
                                   }
                               },
                               0, 1.0 / 60.0);
                           if (probe == "missing-image")
                           {
                               kha::Assets::images.add(missing("image", "nothing.k"));
                               kha::Assets::loadImage("nothing", nullptr);
                           }
                           else if (probe == "missing-sound")
                           {
                               kha::Assets::sounds.add(missing("sound", "nothing.wav"));
                               kha::Assets::loadSound("nothing", nullptr);
                           }
                           else if (probe == "missing-blob")
                           {
                               kha::Assets::blobs.add(missing("blob", "nothing.swf"));
                               kha::Assets::loadBlob("nothing", nullptr);
                           }
                           else if (probe == "missing-font")
                           {
                               kha::Assets::fonts.add(missing("font", "nothing.ttf"));
                               kha::Assets::loadFont("nothing", nullptr);
                           }
                       });
    std::printf("frames %d ticks %d\n", frames, ticks);
}
