/*
 * Starts SDL, builds the window, GL device and subsystems, then runs the frame loop until a quit
 * or close event or stop() clears the running flag. All mutable state lives in one function-local
 * State reached through state(), shared by start, frame and shutdown. start's order matters: the
 * device needs the window, the scheduler's refresh rate comes from that window's display mode, and
 * a stepper, when the environment asks for one, becomes both System's clock and the scheduler's.
 * Each frame advances the scheduler, runs the frame listeners, presents, waits, then dispatches
 * events and polls gamepads.
 */
#include "kha/System.h"

#include "kha/Clock.h"
#include "kha/FrameStepper.h"
#include "kha/Framebuffer.h"
#include "kha/GpuDevice.h"
#include "kha/Scheduler.h"
#include "kha/Shaders.h"
#include "kha/Window.h"
#include "kha/audio2/Audio.h"
#include "kha/audio2/Audio1.h"
#include "kha/input/Gamepad.h"
#include "kha/input/Keyboard.h"
#include "kha/input/Mouse.h"
#include "kha/input/SdlInput.h"
#include "kha/input/Surface.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <SDL.h>

namespace kha
{

namespace
{

struct State
{
    // Guards startCounter so that repeated prepare calls keep the same origin for time().
    bool prepared = false;
    uint64_t startCounter = 0;
    // When set, time() reads it instead of the counter; the stepper is put here while stepping.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<FrameStepper> stepper;
    bool running = false;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    std::vector<std::shared_ptr<Framebuffer>> framebuffers;
    std::vector<System::FramesListener> frameListeners;
};

State& state()
{
    // Created on first use and kept for the whole process.
    static State instance;
    return instance;
}

std::string sdlError(const char* what)
{
    return lang::cat(what, ": ", SDL_GetError());
}

WindowOptions windowOptionsOf(const SystemOptions& options)
{
    if (options.window)
    {
        // Given window options win whole: the title and size of SystemOptions are then ignored.
        return *options.window;
    }
    WindowOptions window;
    window.title = options.title;
    window.width = options.width;
    window.height = options.height;
    return window;
}

// Borderless full screen takes the display's bounds as the window's own size: without a window manager
// (a bare X server) the full-screen flag alone leaves the window at its requested size.
SDL_Window* createWindow(const WindowOptions& options)
{
    // A display index outside the connected displays falls back to display 0.
    int display = options.display >= 0 && options.display < SDL_GetNumVideoDisplays() ? options.display : 0;
    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // A negative position means centred on the chosen display.
    int x = options.x >= 0 ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    int y = options.y >= 0 ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    int width = options.width;
    int height = options.height;
    switch (options.mode)
    {
    case WindowMode::Fullscreen:
    {
        SDL_Rect bounds{};
        // If the bounds query fails, the window keeps its requested position and size.
        if (SDL_GetDisplayBounds(display, &bounds) == 0)
        {
            x = bounds.x;
            y = bounds.y;
            width = bounds.w;
            height = bounds.h;
        }
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
        break;
    }
    case WindowMode::ExclusiveFullscreen:
        flags |= SDL_WINDOW_FULLSCREEN;
        break;
    case WindowMode::Windowed:
        // The resizable, borderless and on-top features apply only in windowed mode.
        if (options.windowFeatures & WindowOptions::FeatureResizable)
        {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (options.windowFeatures & WindowOptions::FeatureBorderless)
        {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        if (options.windowFeatures & WindowOptions::FeatureOnTop)
        {
            flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        }
        break;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window)
    {
        throw lang::Error(sdlError("Could not create the window"));
    }
    return window;
}

void takeDrawableSize()
{
    // Only window 0 exists, so it alone is resized.
    auto window = Window::get(0);
    if (!window || !window->sdlWindow())
    {
        return;
    }
    int width = 0;
    int height = 0;
    // The drawable size is in pixels and can differ from the window's size on high-density
    // displays; Window::resize tells listeners only when it changed.
    SDL_GL_GetDrawableSize(window->sdlWindow(), &width, &height);
    window->resize(width, height);
}

void dispatchEvents()
{
    SDL_Event event;
    // Drains every pending event, so one pass handles all input gathered since the last.
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            // Clearing running ends the loop after the current pass, not at once.
            state().running = false;
        }
        else if (event.type == SDL_WINDOWEVENT)
        {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                state().running = false;
            }
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                takeDrawableSize();
            }
        }
        // Every event, quit and close included, still reaches the input handler.
        input::SdlInput::handleEvent(event);
    }
}

} // namespace

void System::prepare()
{
    State& s = state();
    if (!s.prepared)
    {
        s.prepared = true;
        s.startCounter = SDL_GetPerformanceCounter();
    }
}

double System::time()
{
    if (const auto& clock = state().clock)
    {
        return clock->now();
    }
    // Taking the origin here lets time() work before start().
    prepare();
    return static_cast<double>(SDL_GetPerformanceCounter() - state().startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void System::setClock(std::shared_ptr<Clock> clock)
{
    state().clock = std::move(clock);
}

void System::start(const SystemOptions& options, const std::function<void(std::shared_ptr<Window>)>& callback)
{
    prepare();
    State& s = state();
    input::SdlInput::configure();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    {
        throw lang::Error(sdlError("Could not start SDL"));
    }
    s.sdlStarted = true;

    WindowOptions windowOptions = windowOptionsOf(options);
    FramebufferOptions framebufferOptions = options.framebuffer.value_or(FramebufferOptions{});
    // SDL's GL attributes apply to windows created afterwards, so they are set before
    // createWindow.
    GpuDevice::setWindowAttributes();
    s.window = createWindow(windowOptions);
    GpuDevice::createForWindow(s.window);
    // vsync is true only when requested and the driver accepted interval 1; when not requested,
    // interval 0 is set explicitly.
    bool vsync = framebufferOptions.verticalSync && SDL_GL_SetSwapInterval(1) == 0;
    if (!framebufferOptions.verticalSync)
    {
        SDL_GL_SetSwapInterval(0);
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(s.window, &width, &height);
    auto window = Window::create(s.window, width, height);

    Shaders::init();
    s.framebuffers = {std::make_shared<Framebuffer>(0)};
    input::Keyboard::get();
    input::Mouse::get();
    input::Surface::get();
    for (int32_t index = 0; index < input::Gamepad::count; ++index)
    {
        input::Gamepad::get(index);
    }
    audio2::Audio1::reset();

    SDL_DisplayMode mode{};
    // Falls back to 60 when the display mode cannot be read.
    Scheduler::setRefreshRate(SDL_GetWindowDisplayMode(s.window, &mode) == 0 ? mode.refresh_rate : 60);
    Scheduler::setVsync(vsync);
    // Null unless the environment asks for stepping; then the stepper drives time() as well as the
    // scheduler, otherwise the scheduler gets null and uses the high-resolution counter.
    s.stepper = FrameStepper::fromEnvironment(Scheduler::refreshPeriod());
    if (s.stepper)
    {
        setClock(s.stepper);
    }
    Scheduler::start(s.stepper);

    // The callback runs once, before audio output starts and before the first frame.
    callback(window);

    audio2::Audio::start();
    s.running = true;
    while (s.running)
    {
        frame();
    }
    shutdown();
}

void System::notifyOnFrames(FramesListener listener)
{
    // Empty listeners are dropped so frame() need not check them.
    if (listener)
    {
        state().frameListeners.push_back(std::move(listener));
    }
}

int32_t System::windowWidth(int32_t window)
{
    auto found = Window::get(window);
    // An index with no window reports a size of 0.
    return found ? found->get_width() : 0;
}

int32_t System::windowHeight(int32_t window)
{
    auto found = Window::get(window);
    return found ? found->get_height() : 0;
}

void System::stop()
{
    state().running = false;
}

void System::frame()
{
    State& s = state();
    Scheduler::executeFrame();
    // Iterates a copy, so a listener that adds listeners does not disturb this pass; added ones
    // run from the next frame.
    auto listeners = s.frameListeners;
    for (const auto& listener : listeners)
    {
        listener(s.framebuffers);
    }
    // With no device, nothing is presented but the rest of the pass still runs.
    if (GpuDevice::i)
    {
        GpuDevice::i->present();
    }
    // Where the swap does not wait for the display, the loop waits itself. Right after the present, so that
    // the time from one present to the next tells whether the display held it.
    Scheduler::waitForRefresh();
    dispatchEvents();
    input::SdlInput::pollGamepads();
    if (s.stepper)
    {
        // Called last, after events and gamepads, so a stepped pass is complete before the stepper
        // acts.
        s.stepper->frameDone();
    }
}

void System::shutdown()
{
    State& s = state();
    // Audio stops first; the stepper's clock is released so time() returns to the counter.
    audio2::Audio::shutdown();
    s.running = false;
    if (s.stepper)
    {
        setClock(nullptr);
        s.stepper = nullptr;
    }
    s.frameListeners.clear();
    s.framebuffers.clear();
    input::SdlInput::reset();
    Shaders::reset();
    GpuDevice::reset();
    Window::reset();
    // The window is destroyed only after the device and Window were reset, and SDL quits last; the
    // cleared flags make a second shutdown skip both.
    if (s.window)
    {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.sdlStarted)
    {
        SDL_Quit();
        s.sdlStarted = false;
    }
}

} // namespace kha
