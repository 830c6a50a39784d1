#include "com/framework/Simulation.h"

#include "com/TimeManager.h"
#include "com/framework/utils/Input.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Stage.h"
#include "com/soundLib/SoundManager.h"
#include "kha/Color.h"
#include "kha/Framebuffer.h"
#include "kha/Scheduler.h"
#include "kha/System.h"
#include "kha/Window.h"
#include "kha/graphics2/Graphics.h"
#include "kha/math/FastMatrix3.h"

namespace com::framework
{

std::shared_ptr<Simulation> Simulation::i;

namespace
{

// Virtual size over window size, computed in double precision and stored as 32-bit floats. A window of width
// or height 0 (minimised) keeps the previous scale.
void updateScreenScale(double virtualWidth, double virtualHeight)
{
    auto window = kha::Window::get(0);
    int32_t width = window ? window->get_width() : 0;
    int32_t height = window ? window->get_height() : 0;
    if (width <= 0 || height <= 0)
    {
        return;
    }
    utils::Input::i->screenScale.setTo(static_cast<float>(virtualWidth / width),
                                       static_cast<float>(virtualHeight / height));
}

} // namespace

std::shared_ptr<Simulation> Simulation::create(StateFactory initialState, int32_t virtualWidth, int32_t virtualHeight,
                                               int32_t antiAliasing)
{
    auto simulation = std::make_shared<Simulation>(std::move(initialState), virtualWidth, virtualHeight);
    i = simulation;
    simulation->start(antiAliasing);
    return simulation;
}

Simulation::Simulation(StateFactory initial, int32_t width, int32_t height)
    : virtualWidth(width), virtualHeight(height), initialState(std::move(initial))
{
}

void Simulation::start(int32_t antiAliasing)
{
    mResources = std::make_shared<loading::Resources>();
    utils::Input::init();
    // The renderer's virtual size is still 0 here, so the scale is (0, 0) until the first tick sets it.
    updateScreenScale(gEngine::GEngine::virtualWidth, gEngine::GEngine::virtualHeight);
    gEngine::GEngine::init(virtualWidth, virtualHeight, antiAliasing);
    gEngine::GEngine::i->createDefaultPainters();
    soundLib::SoundManager::init();
    init();
}

void Simulation::init()
{
    mNextState = initialState();
    mChangeState = true;
    initialState = nullptr;

    // The platform keeps these callbacks for the whole run; a weak link lets tests drop a simulation.
    std::weak_ptr<Simulation> self = weak_from_this();
    kha::Scheduler::addTimeTask(
        [self]
        {
            if (auto simulation = self.lock())
            {
                simulation->onEnterFrame();
            }
        },
        0, TIME_STEP, 0);
    kha::System::notifyOnFrames(
        [self](const std::vector<std::shared_ptr<kha::Framebuffer>>& framebuffers)
        {
            if (auto simulation = self.lock())
            {
                simulation->onRender(framebuffers);
            }
        });
}

void Simulation::onEnterFrame()
{
    updateScreenScale(virtualWidth, virtualHeight);
    mTickSinceInputReset = true;

    double now = kha::Scheduler::time();
    mFrameByFrameTime = now - mLastFrameTime;
    mLastFrameTime = now;

    if (!mPause)
    {
        TimeManager::delta = mFrameByFrameTime;
        TimeManager::realDelta = mFrameByFrameTime;
        TimeManager::time = kha::System::time();
        // The step is always the fixed one, never the measured time.
        update(TIME_STEP);
    }

    if (mChangeState)
    {
        // Both fields are cleared before loading, so a change requested from the new state's load or init
        // stays pending for the next tick; a flag without a state is dropped.
        auto next = std::move(mNextState);
        mNextState = nullptr;
        mChangeState = false;
        if (next)
        {
            loadState(std::move(next));
        }
    }
}

void Simulation::update(double dt)
{
    if (initialized)
    {
        mCurrentState->update(dt);
        gEngine::GEngine::i->mStage->update(dt);
    }
}

void Simulation::changeState(std::shared_ptr<utils::State> state)
{
    mNextState = std::move(state);
    mChangeState = true;
}

void Simulation::loadState(std::shared_ptr<utils::State> state)
{
    initialized = false;
    if (mCurrentState)
    {
        soundLib::SoundManager::reset();
        mCurrentState->destroy();
        mResources->unload();
        unloadResourceHandlers();
        gEngine::GEngine::i->unload();
    }
    mCurrentState = std::move(state);
    mCurrentState->load(mResources);
    if (!mManualLoad)
    {
        mResources->load([this] { finishUpload(); });
    }
}

void Simulation::finishUpload()
{
    // With manual loading other code calls this; before the first change there is no state to start.
    if (!mCurrentState)
    {
        return;
    }
    initialized = true;
    mCurrentState->stage = gEngine::GEngine::i->mStage;
    mCurrentState->init();
}

void Simulation::addResourceHandler(std::shared_ptr<loading::ResourceHandler> handler)
{
    resourcesHandlers.push_back(std::move(handler));
}

void Simulation::unloadResourceHandlers()
{
    for (std::size_t index = 0; index < resourcesHandlers.size(); ++index)
    {
        auto handler = resourcesHandlers[index];
        handler->clear();
    }
}

bool Simulation::set_manualLoad(bool value)
{
    mManualLoad = value;
    mResources->keepData = value;
    return value;
}

void Simulation::onRender(const std::vector<std::shared_ptr<kha::Framebuffer>>& framebuffers)
{
    if (framebuffers.empty() || !framebuffers[0])
    {
        return;
    }
    if (!initialized)
    {
        // Nothing is drawn, and the frame's presses are kept for the first frame that draws.
        return;
    }
    auto& framebuffer = *framebuffers[0];
    mCurrentState->render();
    gEngine::GEngine::i->draw(framebuffers[0]);
    if (mPause)
    {
        drawPauseOverlay(framebuffer);
    }
    // Presses and releases are forgotten only once a tick has seen them: above 60 frames a second some
    // frames run no tick, and a key tapped or the mouse released before such a frame would otherwise never reach
    // the game.
    if (mTickSinceInputReset)
    {
        utils::Input::i->update();
        mTickSinceInputReset = false;
    }
}

void Simulation::drawPauseOverlay(kha::Framebuffer& framebuffer)
{
    auto& g2 = framebuffer.get_g2();
    g2.begin(false);
    // Kept as designed: a scale of 0.75 about the origin, so the grey veil covers 960 by 540 pixels; the
    // renderer resets the transformation at its next draw.
    g2.set_transformation(kha::math::FastMatrix3(0.75f, 0, 0, 0, 0.75f, 0, 0, 0, 1));
    g2.set_color(kha::Color::fromFloats(0.5f, 0.5f, 0.5f, 0.5f));
    g2.fillRect(0, 0, 1280, 720);
    g2.set_color(kha::Color::fromFloats(1, 1, 1, 1));
    g2.fillTriangle(485, 270, 740, 390, 485, 510);
    g2.end();
}

} // namespace com::framework
