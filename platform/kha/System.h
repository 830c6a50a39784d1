#pragma once

#include "kha/SystemOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kha
{

class Clock;
class Framebuffer;
class Window;

// Start-up and the frame loop.
//
// start() creates, in this order, the window (SDL_WINDOW_OPENGL), the GL device, the shader catalogue, the
// framebuffer, the input devices (keyboard, mouse, touch surface, gamepads 0 to 3), the audio mixer and the
// started scheduler, then calls the callback once. After it returns, audio output starts and the loop runs
// until the window is closed. Each pass: the scheduler advances (time tasks run), the frame listeners run,
// the frame is presented with vertical sync (where the driver refuses it, or its presents do not wait for the
// display, the scheduler's clock sleeps until the display's next refresh instead), window events are
// dispatched (input listeners run) and the gamepads are polled. start() returns when the loop has ended. With
// ZV_STEP_FRAMES=1 in the environment the loop is stepped from outside (see FrameStepper): time() and the
// scheduler advance one refresh period a frame, and the process stops after each pass.
class System
{
public:
    using FramesListener = std::function<void(const std::vector<std::shared_ptr<Framebuffer>>&)>;

    // Starts the high-resolution clock; the process entry calls it first.
    static void prepare();
    static void start(const SystemOptions& options, const std::function<void(std::shared_ptr<Window>)>& callback);
    static void notifyOnFrames(FramesListener listener);

    // Seconds of the high-resolution counter since prepare(), or of the clock a test set.
    static double time();
    // Drives time() by a test's own clock; null gives it back to the high-resolution counter.
    static void setClock(std::shared_ptr<Clock> clock);
    static int32_t windowWidth(int32_t window = 0);
    static int32_t windowHeight(int32_t window = 0);
    // Ends the loop after the current pass.
    static void stop();

    // One pass of the loop. Tests run it on a headless device and a scheduler started on a hand clock.
    static void frame();
    // Closes audio output, the window and SDL; forgets the listeners.
    static void shutdown();
};

} // namespace kha
