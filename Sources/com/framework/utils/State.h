#pragma once

#include "com/framework/utils/Entity.h"
#include "com/loading/Resources.h"

#include <memory>
#include <vector>

namespace com::gEngine::display
{
class Stage;
}

namespace com::framework::utils
{

// One screen of the game. The simulation makes it current, calls load to fill the shared resource batch and,
// once the batch has loaded, hands it the renderer's stage and calls init; from the next tick on update runs
// once per tick, and destroy when another state becomes current. A state object lives for one such life.
class State : public Entity
{
public:
    // The stage the state draws into; set before init.
    std::shared_ptr<gEngine::display::Stage> stage;
    std::vector<std::shared_ptr<State>> subStates;
    // The own batch of a sub-state; null for a state made current by the simulation.
    std::shared_ptr<loading::Resources> resources;

    void destroy() override;
    // Appends the state's loaders to the batch.
    virtual void load(std::shared_ptr<loading::Resources> batch);
    // Builds the state's display objects on its stage and its child entities.
    virtual void init();

    // Requests a change on the simulation, carried out at the end of the next tick.
    void changeState(std::shared_ptr<State> state);
    // Sets the renderer's clear colour. It stays for later states: nothing resets it.
    void stageColor(double r = 0, double g = 0, double b = 0, double a = 1);
    // Makes the sub-state a child of this state (so this state's update updates it) and starts it on a stage
    // of its own drawn after this state's stage.
    void addSubState(std::shared_ptr<State> subState);
    // Creates this sub-state's batch and stage, attaches the stage to the parent stage, then loads; init runs
    // when the batch completes, with the stage already set.
    void subStageInit(const std::shared_ptr<gEngine::display::Stage>& parentStage);

    void draw() {}
    void onActivate() {}
    void onDesactivate() {}
};

} // namespace com::framework::utils
