#include "kha/Main.h"

#include "com/framework/Simulation.h"
#include "com/framework/utils/State.h"
#include "kha/System.h"
#include "kha/SystemOptions.h"
#include "kha/Window.h"
#include "kha/WindowOptions.h"

#include <memory>

namespace
{

constexpr int32_t VIRTUAL_WIDTH = 1280;
constexpr int32_t VIRTUAL_HEIGHT = 720;
constexpr int32_t ANTI_ALIASING = 2;

// The first screen. Until the game's screens exist this is a plain state: it loads nothing and shows the
// renderer's empty stage with its debug line.
std::shared_ptr<com::framework::utils::State> createInitialState()
{
    return std::make_shared<com::framework::utils::State>();
}

} // namespace

void Main::main()
{
    kha::WindowOptions window;
    window.title = "ZORVELANTIS";
    window.x = 0;
    window.y = 0;
    window.width = VIRTUAL_WIDTH;
    window.height = VIRTUAL_HEIGHT;
    window.visible = true;
    window.windowFeatures = kha::WindowOptions::FeatureBorderless;
    window.mode = kha::WindowMode::Fullscreen;

    kha::SystemOptions options;
    options.title = "zelkTest";
    options.width = VIRTUAL_WIDTH;
    options.height = VIRTUAL_HEIGHT;
    options.window = window;

    kha::System::start(options,
                       [](const std::shared_ptr<kha::Window>&)
                       {
                           com::framework::Simulation::create(createInitialState, VIRTUAL_WIDTH, VIRTUAL_HEIGHT,
                                                              ANTI_ALIASING);
                       });
}
