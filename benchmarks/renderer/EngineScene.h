#pragma once

#include "DrawPath.h"
#include "GlContext.h"
#include "SpriteScene.h"

#include <memory>
#include <vector>

namespace com::gEngine::display
{
class BasicSprite;
}

namespace kha
{
class Framebuffer;
}

namespace bench
{

// The scene drawn by the engine: its sprites are BasicSprites of one animation (the atlas's four labelled runs)
// in one layer of the stage, and a frame is the real one, GEngine::draw into the framebuffer. Needs the renderer
// started (startRenderer); borrows the GL context current at construction.
class EngineScene : public DrawPath
{
public:
    explicit EngineScene(std::shared_ptr<kha::Framebuffer> framebuffer);

    void enter() override;
    // Moves and turns each sprite (set_rotation), then the stage's update runs the timelines.
    void update() override;
    void submit() override;
    int32_t batches() const override;

private:
    GlContext mContext;
    std::shared_ptr<kha::Framebuffer> mFramebuffer;
    std::vector<std::shared_ptr<com::gEngine::display::BasicSprite>> mSprites;
    std::vector<scene::Motion> mMotions;
};

} // namespace bench
