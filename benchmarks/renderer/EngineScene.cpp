/*
 * Builds the engine-drawn version of the benchmark scene and runs it frame by frame. The
 * constructor uploads the atlas as an engine texture, wraps its cells in one animation with one
 * label per run, and adds one BasicSprite per scene start to a new stage layer. It keeps each
 * sprite beside a copy of its Motion at the same index. update steps each Motion, copies position
 * and angle into the sprite at that index, then advances the stage by one step; submit draws the
 * stage into the framebuffer. enter makes the borrowed context current again before frames that
 * follow work in other contexts.
 */
#include "EngineScene.h"

#include "com/gEngine/AnimationData.h"
#include "com/gEngine/Frame.h"
#include "com/gEngine/GEngine.h"
#include "com/gEngine/display/BasicSprite.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/display/Stage.h"
#include "kha/Image.h"

#include <string>

namespace bench
{

using com::gEngine::GEngine;

namespace
{

// The stage's default camera puts the world's origin at the screen's centre; the scene's motion is in screen
// pixels.
float worldX(double screenX)
{
    // With a screen width of 1280, screen x 640 becomes world 0 and screen x 0 becomes -640.
    return static_cast<float>(screenX - scene::kScreenWidth / 2);
}

float worldY(double screenY)
{
    return static_cast<float>(screenY - scene::kScreenHeight / 2);
}

std::string labelOf(int32_t animation)
{
    // atlasAnimation's labels and the constructor's playAnimation both take their names from here,
    // so they always agree; animation 2 gives "run2".
    return "run" + std::to_string(animation);
}

// The atlas's cells frame by frame, animation after animation, one label at the start of each animation.
std::shared_ptr<com::gEngine::AnimationData> atlasAnimation(int32_t texture)
{
    auto animation = std::make_shared<com::gEngine::AnimationData>();
    animation->name = "atlas";
    animation->texturesID = texture;
    animation->labels = std::make_shared<com::gEngine::LabelList>();
    for (int32_t row = 0; row < scene::kAnimations; ++row)
    {
        // Each label points at the first frame of its row's block, so row r starts at frame r *
        // kFramesPerAnimation.
        animation->labels->push_back(
            std::make_shared<com::gEngine::Label>(labelOf(row), row * scene::kFramesPerAnimation));
        for (int32_t column = 0; column < scene::kFramesPerAnimation; ++column)
        {
            const auto uvs = scene::cellUVs(row, column);
            auto frame = std::make_shared<com::gEngine::Frame>();
            // Every frame has the same corner quad; only the UVs and so the atlas cell differ.
            frame->vertexs.items().assign(scene::kCorners.begin(), scene::kCorners.end());
            frame->UVs.items().assign(uvs.begin(), uvs.end());
            frame->drawArea = std::make_shared<com::gEngine::DrawArea>(0, 0, scene::kCell, scene::kCell);
            animation->frames.push_back(frame);
        }
    }
    return animation;
}

} // namespace

EngineScene::EngineScene(std::shared_ptr<kha::Framebuffer> framebuffer)
    : mContext(GlContext::current()), mFramebuffer(std::move(framebuffer))
{
    const auto pixels = scene::atlasPixels();
    // The id returned by addTexture is what the animation's texturesID refers to.
    const auto animation =
        atlasAnimation(GEngine::i->addTexture(kha::Image::fromBytes(pixels, scene::kAtlasWidth, scene::kAtlasHeight)));
    auto layer = std::make_shared<com::gEngine::display::Layer>();
    for (const scene::SpriteStart& start : scene::spriteStarts())
    {
        auto sprite = std::make_shared<com::gEngine::display::BasicSprite>(animation);
        sprite->pivotX = scene::kPivot;
        sprite->pivotY = scene::kPivot;
        sprite->x = worldX(start.motion.x);
        sprite->y = worldY(start.motion.y);
        sprite->set_rotation(start.motion.angle);
        sprite->timeline.playAnimation(labelOf(start.animation));
        // Advances the timeline by startTime before the first frame, matching the offset
        // MinimalBatch::advance applies, so both paths start on the same cells.
        sprite->timeline.update(start.startTime);
        layer->addChild(sprite);
        // mSprites and mMotions grow together, so index k pairs a sprite with its motion; update
        // depends on this.
        mSprites.push_back(sprite);
        mMotions.push_back(start.motion);
    }
    GEngine::i->mStage->addChild(layer);
}

void EngineScene::enter()
{
    mContext.makeCurrent();
}

void EngineScene::update()
{
    for (size_t k = 0; k < mSprites.size(); ++k)
    {
        scene::Motion& motion = mMotions[k];
        motion.step();
        com::gEngine::display::BasicSprite& sprite = *mSprites[k];
        sprite.x = worldX(motion.x);
        sprite.y = worldY(motion.y);
        sprite.set_rotation(motion.angle);
    }
    // Runs after the positions are set, so the timelines advance with the same kStep that moved
    // the sprites.
    GEngine::i->mStage->update(scene::kStep);
}

void EngineScene::submit()
{
    GEngine::i->draw(mFramebuffer);
}

int32_t EngineScene::batches() const
{
    // A GEngine static left by the latest draw, so it describes this scene only right after its
    // own submit.
    return GEngine::lastDrawCount;
}

} // namespace bench
