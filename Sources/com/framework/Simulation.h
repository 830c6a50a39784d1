#pragma once

#include "com/framework/utils/State.h"
#include "com/loading/ResourceHandler.h"
#include "com/loading/Resources.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kha
{
class Framebuffer;
}

namespace com::framework
{

// The one simulation (Simulation::i). It owns the running state, the pending state change and the resource
// batch, and drives everything from two platform callbacks: the tick, a time task of the scheduler with a
// fixed period of 1/60 s, and the render function, the frame listener.
//
// A change request only records the state; the end of the next tick carries it out: the old state and its
// resources are released, the new state's load fills the batch and, since every load completes before it
// returns, the state is initialised inside that same tick, drawn in the same frame and first updated by the
// next tick.
class Simulation : public std::enable_shared_from_this<Simulation>
{
public:
    using StateFactory = std::function<std::shared_ptr<utils::State>()>;

    // The fixed step of every update, in seconds.
    static constexpr double TIME_STEP = 1.0 / 60;

    static std::shared_ptr<Simulation> i;

    // Builds the simulation, stores it in i, starts input, the renderer and the sound manager, constructs the
    // initial state as the pending change and registers the tick and the render function.
    static std::shared_ptr<Simulation> create(StateFactory initialState, int32_t virtualWidth, int32_t virtualHeight,
                                              int32_t antiAliasing = 0);

    Simulation(StateFactory initialState, int32_t virtualWidth, int32_t virtualHeight);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    std::shared_ptr<utils::State> mCurrentState;
    bool mPause = false;
    std::shared_ptr<utils::State> mNextState;
    bool mChangeState = false;
    int32_t virtualWidth = 0;
    int32_t virtualHeight = 0;
    // Instantiated once by init, then cleared.
    StateFactory initialState;
    std::shared_ptr<loading::Resources> mResources;
    // Registries emptied at every state change, in registration order; never removed.
    std::vector<std::shared_ptr<loading::ResourceHandler>> resourcesHandlers;
    // Scheduler time between the last two ticks, in seconds.
    double mFrameByFrameTime = 0;
    // Scheduler time seen by the last tick.
    double mLastFrameTime = 0;
    double mLastRealFrameTime = 0;
    // The current state's batch has completed and its init has run.
    bool initialized = false;
    bool initState = false;

    // The tick: screen scale, time keeping, one fixed-step update unless paused, then a pending change.
    void onEnterFrame();
    // The render function: draws the current state once it is initialised, then forgets the input's presses and
    // releases once a tick has seen them.
    void onRender(const std::vector<std::shared_ptr<kha::Framebuffer>>& framebuffers);
    // Requests a change, carried out at the end of the next tick; of two requests the last wins.
    void changeState(std::shared_ptr<utils::State> state);
    // Carries out a change at once.
    void loadState(std::shared_ptr<utils::State> state);
    // Completion of the batch: the state gets the renderer's stage and its init runs.
    void finishUpload();
    void addResourceHandler(std::shared_ptr<loading::ResourceHandler> handler);
    void unloadResourceHandlers();
    void pause() { mPause = true; }
    void unpause() { mPause = false; }
    bool get_manualLoad() const { return mManualLoad; }
    // When set, a change does not start loading the batch; finishUpload must then be called by other code.
    bool set_manualLoad(bool value);
    // Updates the current state and the renderer's stage with dt, once initialised.
    void update(double dt);
    void onActive() {}
    void onDeactivate() {}

private:
    bool mManualLoad = false;
    bool mTickSinceInputReset = false;

    void start(int32_t antiAliasing);
    void init();
    void drawPauseOverlay(kha::Framebuffer& framebuffer);
};

} // namespace com::framework
