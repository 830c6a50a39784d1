/*
 * Shows a world layer through one or more cameras and keeps a list of sub-stages. Update advances
 * the world, then the cameras, then the sub-stages. Render draws each camera into painterMode
 * inside one ClickTargets frame, flushing after each camera. It then renders the sub-stages, whose
 * frames nest in this one.
 */
#include "com/gEngine/display/Stage.h"

#include "com/gEngine/GEngine.h"

#include <algorithm>

namespace com::gEngine::display
{

Stage::Stage() : world(std::make_shared<Layer>())
{
    // A new stage starts with one camera already looking at world.
    auto camera = std::make_shared<Camera>();
    cameras.push_back(camera);
    camera->addChild(world);
}

void Stage::update(double dt)
{
    world->update(dt);
    for (std::size_t k = 0; k < cameras.size(); ++k)
    {
        // A copied handle keeps the camera alive for this call even if its update takes it out of
        // cameras.
        const std::shared_ptr<Camera> camera = cameras[k];
        camera->update(dt);
    }
    for (std::size_t k = 0; k < subStages.size(); ++k)
    {
        const std::shared_ptr<Stage> stage = subStages[k];
        stage->update(dt);
    }
}

void Stage::render()
{
    // Code the stage calls while it draws may replace it (an unload): the draw ends with the stage it began.
    const std::shared_ptr<Stage> held = weak_from_this().lock();
    const std::shared_ptr<GEngine> engine = GEngine::i;
    // With no engine, a null pointer makes a frame that records nothing; the frame lasts until
    // render returns, so the sub-stages are drawn inside it.
    const ClickTargets::Frame frame(engine ? &engine->clickTargets : nullptr);
    for (std::size_t k = 0; k < cameras.size(); ++k)
    {
        const std::shared_ptr<Camera> camera = cameras[k];
        camera->render(painterMode, mMatrix);
        // Flushed after each camera, so one camera's vertices are never batched with the next
        // camera's.
        if (painterMode.vertexCount() > 0)
        {
            painterMode.render();
        }
    }
    for (std::size_t k = 0; k < subStages.size(); ++k)
    {
        const std::shared_ptr<Stage> stage = subStages[k];
        stage->render();
    }
}

int32_t Stage::addCamera(const std::shared_ptr<Camera>& camera)
{
    // The one world layer becomes a child of every camera, and its parent link ends on the camera
    // added last.
    camera->addChild(world);
    cameras.push_back(camera);
    // The count returned is the new camera's index plus one.
    return static_cast<int32_t>(cameras.size());
}

std::shared_ptr<Camera> Stage::defaultCamera() const
{
    return cameras.empty() ? nullptr : cameras.front();
}

std::shared_ptr<Camera> Stage::cameraAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(cameras.size()))
    {
        return nullptr;
    }
    return cameras[static_cast<std::size_t>(index)];
}

void Stage::addChild(const std::shared_ptr<IDraw>& child)
{
    world->addChild(child);
}

void Stage::addSubStage(const std::shared_ptr<Stage>& stage)
{
    subStages.push_back(stage);
}

void Stage::removeSubStage(const std::shared_ptr<Stage>& stage)
{
    auto found = std::find(subStages.begin(), subStages.end(), stage);
    // Only the first match is removed.
    if (found != subStages.end())
    {
        subStages.erase(found);
    }
}

} // namespace com::gEngine::display
