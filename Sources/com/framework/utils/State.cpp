/*
 * Runs the life of a screen and of its sub-states. State changes go through the simulation. A
 * sub-state builds its own resource batch and stage, attaches that stage under its parent's, then
 * loads, and init waits until the batch completes.
 */
#include "com/framework/utils/State.h"

#include "com/framework/Simulation.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/Stage.h"
#include "kha/Color.h"

namespace com::framework::utils
{

void State::destroy()
{
    // The state's own batch is unloaded after the entity teardown. States made current by the
    // simulation have none, so only sub-states unload here.
    Entity::destroy();
    if (resources)
    {
        resources->unload();
    }
}

void State::load(std::shared_ptr<loading::Resources>) {}

void State::init() {}

void State::changeState(std::shared_ptr<State> state)
{
    Simulation::i->changeState(std::move(state));
}

void State::stageColor(double r, double g, double b, double a)
{
    gEngine::GEngine::i->clearColor = kha::Color::fromFloats(static_cast<float>(r), static_cast<float>(g),
                                                             static_cast<float>(b), static_cast<float>(a));
}

void State::addSubState(std::shared_ptr<State> subState)
{
    addChild(subState);
    subState->subStageInit(stage);
}

void State::subStageInit(const std::shared_ptr<gEngine::display::Stage>& parentStage)
{
    resources = std::make_shared<loading::Resources>();
    // The stage exists before load and init run, so init can build on it.
    stage = std::make_shared<gEngine::display::Stage>();
    if (parentStage)
    {
        parentStage->addSubStage(stage);
    }
    // load only appends loaders; nothing is fetched until resources->load, whose completion calls
    // init.
    load(resources);
    resources->load([this] { init(); });
}

} // namespace com::framework::utils
