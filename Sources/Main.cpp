/*
 * Describes a borderless fullscreen window and the system options, both at the 1280 by 720 virtual
 * size, declares the asset catalogue and then starts the platform. Once the window exists, the
 * callback creates the simulation with the menu as its first state.
 */
#include "kha/Main.h"

#include "com/framework/Simulation.h"
#include "kha/System.h"
#include "kha/SystemOptions.h"
#include "kha/Window.h"
#include "kha/WindowOptions.h"
#include "kha/_Assets/Catalogue.h"
#include "states/Menu.h"

#include <memory>

namespace
{

constexpr int32_t VIRTUAL_WIDTH = 1280;
constexpr int32_t VIRTUAL_HEIGHT = 720;
constexpr int32_t ANTI_ALIASING = 2;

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

    // Every asset is loaded by name through the catalogue, the renderer's font "mainfont" first.
    kha::_Assets::declareCatalogue();
    // The catalogue is declared before start, so assets can be found by name once the first state
    // loads.
    kha::System::start(options,
                       [](const std::shared_ptr<kha::Window>&)
                       {
                           // The factory is called once, by the simulation's init, which makes the
                           // menu the first pending state change.
                           com::framework::Simulation::create([] { return std::make_shared<states::Menu>(); },
                                                              VIRTUAL_WIDTH, VIRTUAL_HEIGHT, ANTI_ALIASING);
                       });
}
